/* The floor a run of standwave is measured against: the least a program can
   do for the same run. It reads the five answers, reads the measurement file
   with one read(), parses the readings with strtod, and writes, syncs and
   closes a 3 KB report and a small plot file; or, given two numbers, a report
   and a plot file of those many bytes, up to 16 KB each (those of the run's
   own, which for 30 periods are twice as long). Built static, as C programs
   are at their fastest to start. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char input[1 << 16];
static char data[1 << 20];
static char text[1 << 14];

static void prompt(const char* words) {
  if (write(1, words, strlen(words)) < 0) exit(160);
}

/* The next answer of the five, cut at its line end. */
static char* answer(char** cursor) {
  char* start = *cursor;
  char* end = strpbrk(start, "\r\n");
  if (end == NULL) end = start + strlen(start);
  *cursor = *end ? end + 1 : end;
  *end = '\0';
  return start;
}

static void writeFile(const char* name, const char* bytes, size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, bytes, size) != (ssize_t)size) exit(101);
  (void)fsync(fd); /* as standwave does; special files take no sync */
  if (close(fd) != 0) exit(101);
}

int main(int argc, char** argv) {
  size_t got = 0;
  for (ssize_t n; got < sizeof input - 1 && (n = read(0, input + got, sizeof input - 1 - got)) > 0;) got += (size_t)n;
  char* cursor = input;
  prompt("valoarea distantei dintre un max si un min consecutiv:");
  const long distance = strtol(answer(&cursor), NULL, 10);
  prompt("lungimea ghidului in cm:");
  const double length = strtod(answer(&cursor), NULL);
  prompt("nome del file da caricare:");
  const int fd = open(answer(&cursor), O_RDONLY);
  if (fd < 0) {
    prompt("Runtime error 002 at 0002:0010.\r\n");
    return 2;
  }
  const ssize_t size = read(fd, data, sizeof data - 1);
  close(fd);
  if (size < 0) return 100;
  data[size] = '\0';
  char* p = strchr(data, '\n');
  p = p ? strchr(p + 1, '\n') : NULL;
  double sum = 0.0;
  int count = 0;
  while (p != NULL && *++p != '\0') {
    sum += strtod(p, &p);
    ++count;
    p = strchr(p, '\n');
  }
  const size_t reportBytes = argc == 3 ? (size_t)strtoul(argv[1], NULL, 10) : 0;
  /* More than the floor holds: 126, at which pair_timer stops rather than time it. */
  if (reportBytes + 64 > sizeof text) return 126;
  const size_t plotBytes = argc == 3 ? (size_t)strtoul(argv[2], NULL, 10) : 7 * 40;
  size_t used = 0;
  for (int line = 0; (reportBytes > 0 ? used < reportBytes : line < 60) && used + 64 < sizeof text; ++line)
    used += (size_t)snprintf(text + used, sizeof text - used, "k[ %d ]= %17.10E a[ %d ]= %17.10E\r\n", line,
                             sum / (count + line + 1), line, length * (double)distance);
  if (reportBytes > 0 && reportBytes < used) used = reportBytes;
  prompt("nome del file di uscita:");
  writeFile(answer(&cursor), text, used);
  prompt("nome del file per la grafica:");
  writeFile(answer(&cursor), text, plotBytes < used ? plotBytes : used);
  return 0;
}
