#include "app/shell/menulayout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

#include "app/common/commandsink.h"
#include "app/common/uitext.h"
#include "core/shell/baredit.h"

namespace lumora::app {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
QString T(const std::string& s) { return TableText(s); }

// The item's own accelerator letter ("T1(&T)" gives T); none when it has none.
QChar AcceleratorOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // "&&" is an ampersand shown
  }
  return {};
}

// `caption` with its own accelerator replaced by `letter`; a shown "&&" stays.
QString WithAcceleratorLetter(const QString& caption, QChar letter) {
  // "(&X)" or its full-width form at the end.
  static const QRegularExpression trailing(QStringLiteral("[(\\x{FF08}]&[^&][)\\x{FF09}]$"));
  QString plain = caption;
  plain.remove(trailing);
  QString out;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    if (plain[i] == '&') {
      if (i + 1 < plain.size() && plain[i + 1] == '&') {
        out += QStringLiteral("&&");
        ++i;
      }
      continue;
    }
    out += plain[i];
  }
  return letter.isNull() ? out : out + QStringLiteral("(&") + letter + QLatin1Char(')');
}

// What Qt shows as a tooltip when none was set.
QString DefaultToolTip(const QString& text) {
  QString t = text;
  t.remove("...");
  t.remove('&');
  return t.trimmed();
}

}  // namespace

// An item's caption. The table gives some items a caption of their own that is
// only the command's with another accelerator; in a translation the command's
// translated caption stands instead, with the accelerator that suits it.
QString ItemText(const TBarItem& item) {
  const QString own = T(ItemCaption(item));
  if (item.caption.empty() || own != QString::fromStdString(item.caption)) return own;
  const TCommandSpec* spec = FindCommand(item.command);
  if (!spec || WithoutAccelerator(spec->caption) != WithoutAccelerator(item.caption)) return own;
  const QString command = T(spec->caption);
  return command != QString::fromStdString(spec->caption) ? command : own;
}

bool TakeOverPlaceholder(QAction* a, const QString& caption, const QKeySequence& key) {
  if (!a || !a->property(kPlaceholderProperty).toBool()) return false;
  a->setProperty(kPlaceholderProperty, false);
  a->setText(caption);
  a->setShortcut(key);
  a->setEnabled(true);
  return true;
}

QIcon CommandIcon(const TCommandSpec& spec) {
  if (spec.icon.empty() && spec.glyph.empty()) return {};
  if (!spec.icon.empty()) {
    QIcon themed = QIcon::fromTheme(U(spec.icon));
    if (!themed.isNull()) return themed;
  }
  // No theme has it: a tile with the command's glyph, drawn in the palette's
  // colours so that it reads on light and dark desktops alike.
  QIcon icon;
  const QPalette palette = QApplication::palette();
  for (int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.color(QPalette::Mid), 1));
    p.setBrush(palette.color(QPalette::Button));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font = QApplication::font();
    font.setPixelSize(size * 5 / 8);
    p.setFont(font);
    p.setPen(palette.color(QPalette::ButtonText));
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, T(spec.glyph));
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

TMenuLayout::TMenuLayout(TCommandSink& sink, QObject* parent) : QObject(parent), sink_(sink) {
  // Desktops without a theme of their own still often have Adwaita.
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor") {
    QIcon::setFallbackThemeName("Adwaita");
  }
}

void TMenuLayout::GatherCommands() {
  for (const TCommandSpec& spec : CommandTable()) {
    const QString name = U(spec.name);
    QAction* a = sink_.Action(name);
    if (!a) {
      // Nobody carries it yet: shown with its caption and key, not available.
      a = sink_.AddCommand(name, T(spec.caption), QKeySequence(U(spec.key)));
      a->setProperty(kPlaceholderProperty, true);
      a->setEnabled(false);
      if (spec.checkable) {
        a->setCheckable(true);
        a->setChecked(spec.checked);
      }
      if (spec.radioGroup != 0) {
        QActionGroup*& group = radioGroups_[spec.radioGroup];
        if (!group) group = new QActionGroup(this);
        group->addAction(a);
      }
    }
    a->setProperty(kCategoryProperty, U(spec.category));
    if (a->statusTip().isEmpty()) a->setStatusTip(TableHint(spec));
    if (a->toolTip() == DefaultToolTip(a->text())) a->setToolTip(a->statusTip());
    if (!a->data().isValid()) a->setData(spec.tag);
    if (a->icon().isNull()) a->setIcon(CommandIcon(spec));
  }
}

QAction* TMenuLayout::ItemAction(const TBarItem& item, QObject* owner) {
  QAction* command = sink_.Action(U(item.command));
  if (!command) {
    // A layout naming a command this program does not have.
    auto* missing = new QAction(ItemText(item), owner);
    missing->setEnabled(false);
    return missing;
  }
  if (item.caption.empty() || ItemText(item) == command->text()) return command;
  // The item's own caption: a stand-in that shows the command's state and runs it.
  // Its caption is the item's while the command keeps its built-in one, and
  // follows the command's with the item's accelerator once that changes (a
  // phrase, a tool's name).
  const QString own = ItemText(item);
  const TCommandSpec* spec = FindCommand(item.command);
  const QString builtIn = spec ? T(spec->caption) : command->text();
  const QChar letter = AcceleratorOf(own);
  auto* proxy = new QAction(own, owner);
  if (spec && spec->radioGroup != 0) {
    // Radio items of one group stay radio items in the menu that holds them.
    const QString groupName = QStringLiteral("RadioGroup%1").arg(spec->radioGroup);
    auto* group = owner->findChild<QActionGroup*>(groupName, Qt::FindDirectChildrenOnly);
    if (!group) {
      group = new QActionGroup(owner);
      group->setObjectName(groupName);
      group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    group->addAction(proxy);
  }
  auto sync = [proxy, command, own, builtIn, letter] {
    proxy->setText(command->text() == builtIn ? own : WithAcceleratorLetter(command->text(), letter));
    proxy->setEnabled(command->isEnabled());
    proxy->setCheckable(command->isCheckable());
    proxy->setChecked(command->isChecked());
    proxy->setStatusTip(command->statusTip());
    proxy->setToolTip(command->toolTip());
    proxy->setIcon(command->icon());
    proxy->setVisible(command->isVisible());
    // The key is shown; the command's own shortcut does the work.
    proxy->setShortcut(command->shortcut());
  };
  proxy->setShortcutContext(Qt::WidgetShortcut);
  sync();
  connect(command, &QAction::changed, proxy, sync);
  connect(command, &QAction::toggled, proxy, sync);
  connect(proxy, &QAction::triggered, command, [command, sync] {
    command->trigger();
    sync();  // a radio item that was already on stays on
  });
  return proxy;
}

QMenu* TMenuLayout::SubMenu(const TBarItem& item, QWidget* parent) {
  QAction* command = item.command.empty() ? nullptr : sink_.Action(U(item.command));
  const QString caption = !item.caption.empty() || !command ? ItemText(item) : command->text();
  auto* menu = new QMenu(caption, parent);
  menu->setToolTipsVisible(true);
  if (command) {
    QAction* entry = menu->menuAction();
    entry->setStatusTip(command->statusTip());
    entry->setIcon(command->icon());
    entry->setEnabled(command->isEnabled());
    connect(command, &QAction::changed, entry, [entry, command] { entry->setEnabled(command->isEnabled()); });
  }
  if (&item == reopenItem_) reopenMenu_ = menu;
  if (&item == runningItem_) {
    runningMenu_ = menu;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { emit RunningMenuAboutToShow(menu); });
  }
  AddItems(menu, item.children);
  return menu;
}

void TMenuLayout::AddItems(QMenu* menu, const std::vector<TBarItem>& items) {
  for (const TBarItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (IsMenuItem(item) || &item == reopenItem_ || &item == runningItem_) {
      menu->addMenu(SubMenu(item, menu));
    } else {
      menu->addAction(ItemAction(item, menu));
    }
  }
}

void TMenuLayout::BuildBars(QMenuBar* menuBar, QToolBar* toolBar, const TBarLayout& layout) {
  // The old menus go with their stand-ins; the commands stay.
  for (QMenu* m : menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) m->deleteLater();
  menuBar->clear();
  for (QMenu* m : toolBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) m->deleteLater();
  toolBar->clear();
  reopenMenu_ = openMenu_ = runningMenu_ = nullptr;

  layout_ = layout;
  reopenItem_ = FindLastItemWithCaption(layout_.mainMenu, "開きなおす");
  openItem_ = FindLastItemWithCaption(layout_.toolBar, "開く");
  runningItem_ = FindLastItemWithCaption(layout_.mainMenu, "起動中のルモラ");

  for (const TBarItem& top : layout_.mainMenu) {
    if (top.separator) continue;
    QMenu* menu = SubMenu(top, menuBar);
    menuBar->addMenu(menu);
  }

  // Images only, as a tool bar of small buttons.
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (const TBarItem& item : layout_.toolBar) {
    if (item.separator) {
      toolBar->addSeparator();
      continue;
    }
    QAction* command = sink_.Action(U(item.command));
    if (!command) continue;
    toolBar->addAction(command);
    if (item.children.empty() && &item != openItem_) continue;
    auto* drop = new QMenu(toolBar);
    drop->setToolTipsVisible(true);
    AddItems(drop, item.children);
    if (&item == openItem_) openMenu_ = drop;
    if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(command))) {
      button->setMenu(drop);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

}  // namespace lumora::app
