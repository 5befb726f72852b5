// The user's language for the messages on standard error and --help: the
// catalog of glibc's gettext, chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
#pragma once

#include <cstddef>

#include "common/message.h"

namespace standwave {

// The environment variable that names the folder of the catalogs (the tests
// point it at the build's); without it, <folder of the program>/../share/locale.
inline constexpr const char* kLocaleFolderVariable = "STANDWAVE_LOCALEDIR";

// `message` in the user's language (the xgettext keyword "translate"), or
// `message` itself where no catalog has it or the system has no gettext
// (Windows, the web module). The first call reads the environment's
// LC_MESSAGES and binds the catalog; only then, so that a run that writes no
// message pays nothing. Nothing else of the locale is set: numbers keep their
// point.
const char* translate(const char* message);

// The form of `one`/`many` that `count` takes in the user's language (the
// keyword "translatePlural:1,2"); English's rule where no catalog has it.
const char* translatePlural(const char* one, const char* many, std::size_t count);

// The two above as a Language, for renderMessage.
const Language& userLanguage();

}  // namespace standwave
