// The private per-user folder where Lumora's local sockets live, and the check
// that the process at the other end of such a socket is the same user. The
// instance bus of the windows and the dictionary link share this rule.
#pragma once

#include <string>

namespace lumora {

// Where the sockets go by preference: $LUMORA_RUNTIME_DIR, else
// $XDG_RUNTIME_DIR/lumora (when $XDG_RUNTIME_DIR is a private folder of ours),
// else /tmp/lumora-<uid>. Nothing is made.
std::string PreferredRuntimeFolder();

// Where they go when the preferred folder cannot be used (someone else's, open
// to others, a link): "run-<host name>" in the user folder, a folder of our own
// making. The host name keeps machines that share a home folder apart.
std::string FallbackRuntimeFolder();

// The preferred folder, made with mode 0700 when missing, if it is a private
// folder of ours; else the fallback, made likewise; "" when neither can be used.
std::string RuntimeFolder();

// A directory (not a link) owned by this user with no access for others.
bool IsPrivateFolder(const std::string& path);
// Makes the folder (mode 0700) when missing; true when it is then private.
bool MakePrivateFolder(const std::string& path);

// The user id of the process at the other end of a connected local socket is
// ours (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace lumora
