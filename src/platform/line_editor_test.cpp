// The line editor: opened only on terminals, and a line handed over in parts
// before the next one is asked for.
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/sites.h"
#include "support/fault_test_support.h"
#endif

namespace standwave {
namespace {

#if !defined(_WIN32)

struct Terminal {
  Terminal() {
    if (::openpty(&keys, &program, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty";
  }
  ~Terminal() {
    ::close(keys);
    ::close(program);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Types `text` once the editor has left line mode, as a person would.
  std::thread typeWhenEditing(std::string text) const {
    return std::thread([fd = keys, program = program, text = std::move(text)] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      termios modes{};
      while (std::chrono::steady_clock::now() < deadline && ::tcgetattr(program, &modes) == 0 &&
             (modes.c_lflag & ICANON) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      [[maybe_unused]] const ssize_t put = ::write(fd, text.data(), text.size());
    });
  }

  int keys = -1;     // the side a person types on and reads the screen from
  int program = -1;  // the side the program has as its terminal
};

TEST(LineEditor, OpensOnlyWhenInputAndOutputAreTerminals) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const Terminal terminal;
  EXPECT_EQ(openLineEditor(pipeEnds[0], terminal.program), nullptr);
  EXPECT_EQ(openLineEditor(terminal.program, pipeEnds[1]), nullptr);
  EXPECT_EQ(openLineEditor(pipeEnds[0], pipeEnds[1]), nullptr);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

#if STANDWAVE_LINE_EDITING

std::string readPart(LineEditor& editor, std::size_t size) {
  std::string part(size, '\0');
  part.resize(readEditedLine(editor, reinterpret_cast<unsigned char*>(part.data()), size, site::kConsoleRead));
  return part;
}

TEST(LineEditor, HandsALineOverInPartsBeforeAskingForTheNext) {
  ::setenv("TERM", "dumb", 1);
  const Terminal terminal;
  LineEditorPtr editor = openLineEditor(terminal.program, terminal.program);
  ASSERT_NE(editor, nullptr);

  ASSERT_TRUE(promptNextLine(*editor, "first:", false));
  std::thread typing = terminal.typeWhenEditing("abcdef\r");
  EXPECT_EQ(readPart(*editor, 4), "abcd");
  typing.join();
  // The rest is read before any new line: the caller shows this prompt itself.
  EXPECT_FALSE(promptNextLine(*editor, "second:", false));
  EXPECT_EQ(readPart(*editor, 4), "ef\n");

  ASSERT_TRUE(promptNextLine(*editor, "second:", false));
  typing = terminal.typeWhenEditing("\x1b[A\r");  // Up: the earlier line again
  EXPECT_EQ(readPart(*editor, 64), "abcdef\n");
  typing.join();

  ASSERT_TRUE(promptNextLine(*editor, "third:", false));
  typing = terminal.typeWhenEditing("\x04");  // Ctrl-D on an empty line
  EXPECT_EQ(readPart(*editor, 64), "");
  typing.join();
}

TEST(LineEditor, AHungUpTerminalIsAReadFault) {
  ::setenv("TERM", "dumb", 1);
  Terminal terminal;
  LineEditorPtr editor = openLineEditor(terminal.program, terminal.program);
  ASSERT_NE(editor, nullptr);
  ::close(terminal.keys);
  terminal.keys = -1;
  EXPECT_EQ(faultCodeOf([&] { readPart(*editor, 64); }), static_cast<int>(ErrorCode::kDeviceReadFault));
}

#endif  // STANDWAVE_LINE_EDITING
#endif  // !_WIN32

}  // namespace
}  // namespace standwave
