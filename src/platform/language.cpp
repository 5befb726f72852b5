// Messages in the user's language through glibc's gettext, where there is one.
#include "platform/language.h"

#if defined(__GLIBC__)
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>
#endif

namespace standwave {

namespace {

#if defined(__GLIBC__)
constexpr const char* kDomain = "standwave";

// The catalogs' folder: the variable's, or share/locale beside the folder that
// holds the program (the static program finds its own install this way), or,
// for the program as the build left it, the build's own locale/ beside it.
std::string localeFolder() {
  const char* named = std::getenv(kLocaleFolderVariable);
  if (named != nullptr && *named != '\0') return named;
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return "/usr/share/locale";
  path.resize(static_cast<std::size_t>(length));
  path.resize(path.rfind('/') + 1);
  std::string installed = path + "../share/locale";
  std::string built = path + "locale";
  if (access(installed.c_str(), F_OK) != 0 && access(built.c_str(), F_OK) == 0) return built;
  return installed;
}

// Whether the environment leaves the messages in the C locale, where gettext
// translates nothing: no LC_ALL, LC_MESSAGES or LANG, "C" or "POSIX", or a
// C locale with a codeset ("C.UTF-8", which the shells of containers and
// build machines set) or an English one ("en_GB.UTF-8": the messages' own
// language) and no LANGUAGE (which gettext reads only then). A run
// then reads neither the locale nor the catalogs, some 70,000 instructions
// and the page faults of the files it would look for.
bool untranslated() {
  const char* chosen = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      chosen = value;
      break;
    }
  }
  if (chosen == nullptr) return true;
  const std::string_view locale(chosen);
  if (locale == "C" || locale == "POSIX") return true;
  const char* language = std::getenv("LANGUAGE");
  const bool inEnglish =
      locale == "en" || locale.starts_with("en_") || locale.starts_with("en.") || locale.starts_with("en@");
  return (language == nullptr || *language == '\0') &&
         (locale.starts_with("C.") || locale.starts_with("C@") || inEnglish);
}

// Once, before the first message: LC_MESSAGES from the environment and the
// catalog bound, its text handed out as UTF-8 whatever LC_CTYPE says.
bool bindCatalog() {
  if (untranslated()) return false;
  if (std::setlocale(LC_MESSAGES, "") == nullptr) return false;
  const std::string folder = localeFolder();
  if (bindtextdomain(kDomain, folder.c_str()) == nullptr) return false;
  if (bind_textdomain_codeset(kDomain, "UTF-8") == nullptr) return false;
  return textdomain(kDomain) != nullptr;
}

bool catalogBound() {
  // The one-time binding of the process's catalog, as gettext itself keeps it.
  static const bool bound = bindCatalog();
  return bound;
}
#endif

}  // namespace

const char* translate(const char* message) {
#if defined(__GLIBC__)
  // The empty message is the catalog's header, never a text of the program.
  if (*message != '\0' && catalogBound()) return dgettext(kDomain, message);
#endif
  return message;
}

const char* translatePlural(const char* one, const char* many, std::size_t count) {
#if defined(__GLIBC__)
  if (catalogBound()) return dngettext(kDomain, one, many, static_cast<unsigned long>(count));
#endif
  return count == 1 ? one : many;
}

const Language& userLanguage() {
  static constexpr Language kUser{translate, translatePlural};
  return kUser;
}

}  // namespace standwave
