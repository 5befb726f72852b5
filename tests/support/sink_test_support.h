// The bytes a writer hands to a sink, for the writers' unit tests.
#pragma once

#include <string>

#include "output/text_sink.h"

namespace standwave {

// What `write` writes to a sink, flushed; `write` takes the TextSink&.
template <typename Write>
std::string textWrittenBy(Write write) {
  std::string text;
  TextSink sink = sinkToMemory(text);
  write(sink);
  flush(sink);
  return text;
}

}  // namespace standwave
