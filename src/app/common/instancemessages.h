// The messages running copies send each other; any subsystem may ask the
// window (TDocumentHost::NotifyOtherInstances and the like) to send one.
#pragma once

namespace lumora::app {

// The four messages copies send each other after changing a shared file.
enum TInstanceMessage : int {
  MsgRecentFilesChanged = 0x464,
  MsgToolsChanged = 0x465,
  MsgMenusReset = 0x466,
  MsgKeyboardChanged = 0x467,
};

}  // namespace lumora::app
