// Showing a prompt: on the console, or through the line editor at a terminal.
#include "control/prompts.h"

namespace standwave {

void promptFor(TextSource& source, TextSink& prompts, std::string_view prompt, bool completeNames) {
  // Bytes still buffered (a CR inside an edited line) are read before any new
  // line, so the editor shows only the prompt of the line it is asked for.
  const bool nextLineEdited = source.editor != nullptr && !source.ended && source.pos == source.len;
  if (nextLineEdited) {
    flush(prompts);
    if (promptNextLine(*source.editor, prompt, completeNames)) return;
  }
  put(prompts, prompt);
  flush(prompts);
}

}  // namespace standwave
