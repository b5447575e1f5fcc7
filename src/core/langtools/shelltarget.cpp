#include "core/langtools/shelltarget.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/text/trim.h"

namespace lumora {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

void PutHex(std::string& out, unsigned char b) {
  static const char kHex[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(kHex[b >> 4]);
  out.push_back(kHex[b & 15]);
}

// An address as a URI: bytes outside printable ASCII and the few characters a
// URI never holds raw are percent-encoded; "%" escapes already there stay.
std::string UriSafe(std::string_view s) {
  std::string out;
  for (unsigned char b : s) {
    if (b <= 0x20 || b >= 0x7F || b == '"' || b == '<' || b == '>' || b == '\\' || b == '^' || b == '`' ||
        b == '{' || b == '|' || b == '}') {
      PutHex(out, b);
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

// A mail address: everything but letters, digits, "@" and - . _ ~ + encoded.
std::string MailSafe(std::string_view s) {
  std::string out;
  for (unsigned char b : s) {
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '@' || b == '-' ||
        b == '.' || b == '_' || b == '~' || b == '+') {
      out.push_back(static_cast<char>(b));
    } else {
      PutHex(out, b);
    }
  }
  return out;
}

std::string PercentDecode(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Files the desktop would run rather than show.
bool IsLauncherName(const std::string& path) {
  const std::string lower = Lower(path);
  static const char* const kRun[] = {".desktop", ".exe", ".com", ".bat", ".cmd", ".msi", ".jar", ".appimage", ".run"};
  return std::any_of(std::begin(kRun), std::end(kRun), [&](const char* ext) { return lower.ends_with(ext); });
}

}  // namespace

TPathFacts ProbePath(const std::string& path) {
  TPathFacts f;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  f.directory = S_ISDIR(st.st_mode);
  f.executable = S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
  return f;
}

TShellTarget ClassifyShellTarget(std::string_view text, const std::function<TPathFacts(const std::string&)>& probe) {
  TShellTarget t;
  text = TrimBlanks(text);
  if (text.empty()) return t;
  // A selection over several lines, or with control characters, is no address.
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    t.kind = TShellTargetKind::Refuse;
    return t;
  }
  const std::string lower = Lower(text.substr(0, 16));
  if (lower.starts_with("http://") || lower.starts_with("https://")) {
    t.kind = TShellTargetKind::Open;
    t.target = UriSafe(text);
    return t;
  }
  if (lower.starts_with("mailto:")) {
    const std::string_view address = text.substr(7);
    // Headers after "?" (or "&") could attach files or fill a message in.
    if (address.empty() || address.find_first_of("?&") != std::string_view::npos) {
      t.kind = TShellTargetKind::Refuse;
      return t;
    }
    t.kind = TShellTargetKind::Open;
    t.target = "mailto:" + MailSafe(PercentDecode(address));
    return t;
  }
  if (lower.starts_with("www.")) {
    t.kind = TShellTargetKind::Open;
    t.target = "http://" + UriSafe(text);
    return t;
  }
  // A local file: a path, or a file: address.
  std::string path;
  if (lower.starts_with("file://")) {
    path = PercentDecode(text.substr(7));
    if (!path.starts_with("/")) path.clear();  // file://host/... is not ours to judge
  } else if (text.find(':') == std::string_view::npos || text.front() == '/' || text.front() == '.' ||
             text.front() == '~') {
    path = std::string(text);
  }
  if (!path.empty()) {
    const TPathFacts f = probe(path);
    // Not a file here: perhaps a program's name, which is never looked up.
    if (!f.exists) return t;
    if (IsLauncherName(path) || (f.exists && !f.directory && f.executable)) {
      t.kind = TShellTargetKind::Refuse;
      return t;
    }
    t.kind = TShellTargetKind::Confirm;
    t.target = path;
    t.isPath = true;
    return t;
  }
  // Another kind of address (ftp:, a program's own scheme ...).
  if (IsLauncherName(std::string(text))) {
    t.kind = TShellTargetKind::Refuse;
    return t;
  }
  t.kind = TShellTargetKind::Confirm;
  t.target = UriSafe(text);
  return t;
}

std::string ConfirmOpenQuestion(const std::string& target) {
  return "次の項目を開きますか？\r\n" + target + "\r\n（ウェブやメールのアドレスではありません）";
}

}  // namespace lumora
