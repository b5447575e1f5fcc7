/*
 * Builds the tool panels from a table of maker functions, one per panel class. MakeToolPanels
 * calls them in table order, so the table alone fixes the order of the result.
 */
#include "app/shell/panellist.h"

#include "app/analysis/instantindexpanel.h"
#include "app/analysis/sonarpanel.h"
#include "app/langtools/batchlookuppanel.h"
#include "app/langtools/codepanel.h"
#include "app/langtools/dictionarypanel.h"
#include "app/langtools/kanjipanel.h"
#include "app/search/capturepanel.h"
#include "app/search/filegreppanel.h"

namespace lumora::app {

namespace {
// A constructor has no address to store, so this function stands in for it in the table.
template <class T>
TToolPanel* Make() {
  return new T(nullptr);
}

using TMaker = TToolPanel* (*)();
const TMaker kPanels[] = {
    // Beside the editor.
    Make<TCodePanel>,
    Make<TDictionaryPanel>,
    Make<TKanjiPanel>,
    Make<TSonarPanel>,
    // Below it.
    Make<TInstantIndexPanel>,
    Make<TCapturePanel>,
    Make<TFileGrepPanel>,
    Make<TBatchLookupPanel>,
};
}  // namespace

std::vector<TToolPanel*> MakeToolPanels() {
  std::vector<TToolPanel*> panels;
  for (TMaker make : kPanels) panels.push_back(make());
  return panels;
}

}  // namespace lumora::app
