// The line editor: libedit on the systems that have it, else none at all.
#include "platform/line_editor.h"

#if STANDWAVE_LINE_EDITING

#include <dirent.h>
#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_errors.h"

namespace standwave {

struct LineEditor {
  EditLine* editLine = nullptr;
  History* history = nullptr;
  std::FILE* keys = nullptr;    // the terminal read, a stream of its own so closing it leaves the run's handle
  std::FILE* screen = nullptr;  // where libedit draws the line and a completion list
  std::FILE* notes = nullptr;   // libedit's own warnings, discarded
  locale_t characters{};        // how the terminal encodes characters, in force while libedit works
  std::string prompt;           // the prompt of the next line; libedit asks for it at every redraw
  bool completeNames = false;
  std::string line;  // the last line read, handed over from `handed` on
  std::size_t handed = 0;
};

namespace {

// libedit decodes the keys by the character set of the locale in force and
// drops what is no character there; the program's own locale is "C", where
// every byte above 127 would be dropped. The terminal's characters are those
// of the environment's locale (LC_ALL, LC_CTYPE, LANG), and UTF-8 where that
// is plain ASCII or unknown.
locale_t terminalCharacters() {
  locale_t chosen = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
  if (chosen != locale_t{} && std::strcmp(::nl_langinfo_l(CODESET, chosen), "ANSI_X3.4-1968") != 0) return chosen;
  if (chosen != locale_t{}) ::freelocale(chosen);
  return ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
}

// Puts the terminal's character set in force for this thread while it lives.
struct TerminalCharactersInForce {
  explicit TerminalCharactersInForce(locale_t characters)
      : previous(characters != locale_t{} ? ::uselocale(characters) : locale_t{}) {}
  ~TerminalCharactersInForce() {
    if (previous != locale_t{}) ::uselocale(previous);
  }
  TerminalCharactersInForce(const TerminalCharactersInForce&) = delete;
  TerminalCharactersInForce& operator=(const TerminalCharactersInForce&) = delete;
  locale_t previous;
};

// libedit's callbacks get only its handle; the editor rides along as its client data.
LineEditor& editorOf(EditLine* editLine) {
  void* editor = nullptr;
  el_get(editLine, EL_CLIENTDATA, &editor);
  return *static_cast<LineEditor*>(editor);
}

char* promptOf(EditLine* editLine) { return editorOf(editLine).prompt.data(); }

// A stdio stream over a duplicate of `handle`, as libedit wants, or null.
std::FILE* openStream(FileHandle handle, const char* mode) {
  const int fd = ::dup(static_cast<int>(handle));
  if (fd < 0) return nullptr;
  std::FILE* const stream = ::fdopen(fd, mode);
  if (stream == nullptr) ::close(fd);
  return stream;
}

bool isDirectory(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Every file whose name begins with `typed`, each as `typed` would continue to
// it. The folder part is taken as typed, as the name will be opened: a leading
// '~' is a folder named so, not the home directory.
std::vector<std::string> namesStartingWith(const std::string& typed) {
  const std::size_t slash = typed.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
  const std::string_view start = std::string_view(typed).substr(folder.size());
  std::vector<std::string> names;
  DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && name.starts_with(start)) names.push_back(folder + std::string(name));
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// Tab: the whole answer before the cursor is one file name (blanks are part of
// it, and nothing is quoted, since the answer is taken as typed). It is
// extended as far as all the names it can begin agree, a directory reached
// gets its '/', and when nothing can be added the candidates are listed.
unsigned char completeName(EditLine* editLine, int) {
  LineEditor& editor = editorOf(editLine);
  if (!editor.completeNames) return el_insertstr(editLine, "\t") == 0 ? CC_REFRESH : CC_ERROR;
  const LineInfo* info = el_line(editLine);
  const std::string typed(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer));
  const std::vector<std::string> names = namesStartingWith(typed);
  if (names.empty()) return CC_REFRESH_BEEP;
  std::string common = names.front();
  for (const std::string& name : names) {
    const auto differ = std::mismatch(common.begin(), common.end(), name.begin(), name.end());
    common.erase(differ.first, common.end());
  }
  if (names.size() == 1 && isDirectory(common) && !common.ends_with('/')) common += '/';
  if (common.size() > typed.size()) {
    return el_insertstr(editLine, common.c_str() + typed.size()) == 0 ? CC_REFRESH : CC_ERROR;
  }
  if (names.size() == 1) return CC_REFRESH;
  // Below the line, each candidate's last part; libedit then draws the prompt and line anew.
  std::string list = "\n";
  for (const std::string& name : names) {
    const std::size_t slash = name.find_last_of('/');
    list += name.substr(slash == std::string::npos ? 0 : slash + 1);
    list += isDirectory(name) ? "/  " : "  ";
  }
  list += '\n';
  static_cast<void>(std::fputs(list.c_str(), editor.screen));
  return CC_REDISPLAY;
}

// Ctrl-D: on an empty line the end of input, shown as nothing (as at a terminal
// read without editing: libedit's own binding would echo "^D"); elsewhere it
// deletes the character under the cursor, and at the end of a line it beeps.
unsigned char endOrDelete(EditLine* editLine, int) {
  const LineInfo* info = el_line(editLine);
  if (info->buffer == info->lastchar) return CC_EOF;
  if (info->cursor == info->lastchar) return CC_ERROR;
  el_cursor(editLine, 1);
  el_deletestr(editLine, 1);
  return CC_REFRESH;
}

}  // namespace

void LineEditorClose::operator()(LineEditor* editor) const {
  if (editor->editLine != nullptr) el_end(editor->editLine);
  if (editor->history != nullptr) history_end(editor->history);
  if (editor->keys != nullptr) static_cast<void>(std::fclose(editor->keys));
  if (editor->screen != nullptr) static_cast<void>(std::fclose(editor->screen));
  if (editor->notes != nullptr) static_cast<void>(std::fclose(editor->notes));
  if (editor->characters != locale_t{}) ::freelocale(editor->characters);
  delete editor;
}

LineEditorPtr openTerminalLineEditor(FileHandle input, FileHandle output) {
  LineEditorPtr editor(new LineEditor);
  editor->keys = openStream(input, "r");
  editor->screen = openStream(output, "w");
  if (editor->keys == nullptr || editor->screen == nullptr) return nullptr;
  // An unknown TERM makes libedit say so and use a plain terminal; the screen
  // shows the dialogue only, as it does without editing.
  editor->notes = std::fopen("/dev/null", "w");
  editor->characters = terminalCharacters();
  const TerminalCharactersInForce inForce(editor->characters);  // libedit notes UTF-8 as it starts
  editor->editLine =
      el_init("standwave", editor->keys, editor->screen, editor->notes != nullptr ? editor->notes : editor->screen);
  editor->history = history_init();
  if (editor->editLine == nullptr || editor->history == nullptr) return nullptr;
  HistEvent event{};
  history(editor->history, &event, H_SETSIZE, 100);
  history(editor->history, &event, H_SETUNIQUE, 1);
  EditLine* const editLine = editor->editLine;
  el_set(editLine, EL_CLIENTDATA, editor.get());
  el_set(editLine, EL_EDITOR, "emacs");
  // libedit's handlers put the terminal back in its own mode before passing a
  // signal on; the run's Ctrl-C handler then ends it with 255 as before.
  el_set(editLine, EL_SIGNAL, 1);
  el_set(editLine, EL_PROMPT, promptOf);
  el_set(editLine, EL_HIST, history, editor->history);
  // The wide call keeps the names as given: the narrow one copies them and never frees the copies.
  el_wset(editLine, EL_ADDFN, L"standwave-complete", L"Complete a file name", completeName);
  el_set(editLine, EL_BIND, "^I", "standwave-complete", nullptr);
  el_wset(editLine, EL_ADDFN, L"standwave-end-or-delete", L"End of input, or delete a character", endOrDelete);
  el_set(editLine, EL_BIND, "^D", "standwave-end-or-delete", nullptr);
  return editor;
}

bool promptNextLine(LineEditor& editor, std::string_view prompt, bool completeNames) {
  if (editor.handed < editor.line.size()) return false;
  editor.prompt.assign(prompt);
  editor.completeNames = completeNames;
  return true;
}

std::size_t readEditedLine(LineEditor& editor, unsigned char* into, std::size_t size, Location where) {
  if (editor.handed == editor.line.size()) {
    int count = 0;
    const char* text = nullptr;
    const TerminalCharactersInForce inForce(editor.characters);
    do {
      errno = 0;
      text = el_gets(editor.editLine, &count);
    } while (count < 0 && errno == EINTR);
    editor.prompt.clear();
    editor.completeNames = false;
    if (count < 0) raiseSystemFault(readFailureCode(errno), where, errno, {});
    if (text == nullptr || count == 0) return 0;
    editor.line.assign(text, static_cast<std::size_t>(count));
    editor.handed = 0;
    const std::size_t end = editor.line.find_last_not_of("\r\n");
    if (end != std::string::npos) {
      HistEvent event{};
      history(editor.history, &event, H_ENTER, editor.line.substr(0, end + 1).c_str());
    }
  }
  const std::size_t part = std::min(size, editor.line.size() - editor.handed);
  std::copy_n(editor.line.data() + editor.handed, part, into);
  editor.handed += part;
  return part;
}

}  // namespace standwave

#else  // no line editor on this system: none is ever opened

namespace standwave {

struct LineEditor {};

void LineEditorClose::operator()(LineEditor* editor) const { delete editor; }

LineEditorPtr openTerminalLineEditor(FileHandle, FileHandle) { return nullptr; }

bool promptNextLine(LineEditor&, std::string_view, bool) { return false; }

std::size_t readEditedLine(LineEditor&, unsigned char*, std::size_t, Location) { return 0; }

}  // namespace standwave

#endif
