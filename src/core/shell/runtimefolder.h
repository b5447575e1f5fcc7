// The private per-user folder where Lumora's local sockets live, and the check
// that the process at the other end of such a socket is the same user. The
// instance bus of the windows and the dictionary link share this rule.
#pragma once

#include <string>

namespace lumora {

// $LUMORA_RUNTIME_DIR, else $XDG_RUNTIME_DIR/lumora (when $XDG_RUNTIME_DIR is a
// private folder of ours), else /tmp/lumora-<uid>. Created with mode 0700; a
// folder that is not ours, is a link, or is open to others gives "" (unusable).
std::string RuntimeFolder();

// A directory (not a link) owned by this user with no access for others.
bool IsPrivateFolder(const std::string& path);

// The user id of the process at the other end of a connected local socket is
// ours (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace lumora
