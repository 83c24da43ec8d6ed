#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/log.h"
#include "support/headless_kit.h"
#include "support/log_lines.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CountLines;
using GameFiles = testsupport::HeadlessKit;

TEST_F(GameFiles, ResolvesPathsComponentByComponent) {
  WriteFile("Data/config.sav", "x");
  WriteFile("Resource/Bgm/01.bgm", "x");
  WriteFile("Resource/SE/hit.WAV", "x");
  WriteFile("both/lower", "x");
  WriteFile("Both/upper", "x");
  struct Case {
    const char* game;
    const char* host;  // relative to the start directory; "" = refused
  };
  const Case cases[] = {
      {"Data\\config.sav", "Data/config.sav"},
      {"Data/config.sav", "Data/config.sav"},
      {"data\\CONFIG.SAV", "Data/config.sav"},
      {"RESOURCE\\bgm\\01.Bgm", "Resource/Bgm/01.bgm"},
      {"Resource\\SE\\hit.wav", "Resource/SE/hit.WAV"},
      {"Resource\\\\Bgm\\.\\01.bgm", "Resource/Bgm/01.bgm"},
      {".\\Data\\config.sav", "Data/config.sav"},
      // Missing components are kept as written, from the first that is missing.
      {"data\\Saves\\slot.SAV", "Data/Saves/slot.SAV"},
      {"Nothing\\data\\x", "Nothing/data/x"},
      // An exact name wins over a differently cased one; otherwise the first
      // in byte order.
      {"both\\lower", "both/lower"},
      {"BOTH\\upper", "Both/upper"},
      {"..\\outside", ""},
      {"Data\\..\\..\\outside", ""},
      {"Data/../config.sav", ""},
      {"/etc/passwd", ""},
      {"\\Data\\config.sav", ""},
      {"C:\\Data\\config.sav", ""},
      {"", ""},
      {"\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    const std::string expected = *c.host ? Dir() + "/" + c.host : "";
    EXPECT_EQ(kit::ResolveGamePath(c.game), expected);
  }
}

TEST_F(GameFiles, OpenGameFileFindsDifferentlyCasedFilesAndLogsMissingOnesOnce) {
  WriteFile("Resource/Srd/00.srd", "script");
  FILE* file = OpenGameFile("resource\\srd\\00.SRD", "r");
  ASSERT_NE(file, nullptr);
  char text[16] = {};
  EXPECT_EQ(fread(text, 1, sizeof text, file), 6u);
  fclose(file);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(OpenGameFile("Resource\\Srd\\09.srd", "rb"), nullptr);
  EXPECT_EQ(OpenGameFile("Resource\\Srd", "rb"), nullptr);  // a folder is not a file
  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log, Dir() + "/Resource/Srd/09.srd"), 1) << log;
  EXPECT_EQ(CountLines(log, "\"Resource\\Srd\""), 1) << log;
}

TEST_F(GameFiles, TextModeReadsLineEndsAndTheEndMarkAsTheGameExpects) {
  const std::string raw = std::string("a\r\nb\rc\r\r\n\0d\r\n\x1a", 14) + "after the mark";
  WriteFile("Resource/Srd/01.srd", raw);
  struct Case {
    const char* mode;
    std::string expected;
  };
  const Case cases[] = {
      {"r", std::string("a\nb\rc\r\n\0d\n", 10)},
      {"rt", std::string("a\nb\rc\r\n\0d\n", 10)},
      {"rb", raw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    FILE* file = OpenGameFile("Resource\\Srd\\01.srd", c.mode);
    ASSERT_NE(file, nullptr);
    std::string text(64, '?');
    text.resize(fread(text.data(), 1, text.size(), file));
    EXPECT_TRUE(feof(file));
    ASSERT_EQ(fseek(file, 0, SEEK_END), 0);  // a reader may size the text this way
    EXPECT_EQ(ftell(file), static_cast<long>(c.expected.size()));
    fclose(file);
    EXPECT_EQ(text, c.expected);
  }

  WriteFile("Resource/Srd/02.srd", "");
  FILE* empty = OpenGameFile("Resource\\Srd\\02.srd", "r");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(fgetc(empty), EOF);
  fclose(empty);
  EXPECT_EQ(OpenGameFile("Resource\\Srd\\03.srd", "r"), nullptr);
}

// However far a seek reaches outside the text, even to the limits of a
// long, it is refused and the reader stays where it was.
TEST_F(GameFiles, TextModeRefusesSeeksOutsideTheText) {
  WriteFile("Resource/Srd/01.srd", "ab\r\ncd");
  FILE* file = OpenGameFile("Resource\\Srd\\01.srd", "r");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(fgetc(file), 'a');
  const struct {
    long offset;
    int whence;
  } refused[] = {
      {LONG_MAX, SEEK_END}, {LONG_MAX, SEEK_CUR}, {LONG_MIN, SEEK_END},
      {LONG_MIN, SEEK_CUR}, {-1, SEEK_SET},       {1, SEEK_END},
  };
  for (const auto& seek : refused) {
    SCOPED_TRACE(seek.offset);
    EXPECT_NE(fseek(file, seek.offset, seek.whence), 0);
    EXPECT_EQ(ftell(file), 1);
  }
  EXPECT_EQ(fgetc(file), 'b');
  ASSERT_EQ(fseek(file, -1, SEEK_END), 0);
  EXPECT_EQ(fgetc(file), 'd');
  fclose(file);
}

TEST_F(GameFiles, ReadGameFileBytesReadsWholeFilesAndRefusesOthers) {
  WriteFile("Resource/a.dat", std::string("\0\1\2\3", 4));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(kit::ReadGameFileBytes("Resource\\A.DAT", "picture", &bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 2, 3}));

  WriteFile("Resource/empty.dat", "");
  EXPECT_TRUE(kit::ReadGameFileBytes("Resource\\empty.dat", "picture", &bytes));
  EXPECT_TRUE(bytes.empty());

  // A sparse file just over the cap costs no disk space.
  WriteFile("Resource/huge.dat", "");
  fs::resize_file(Dir() + "/Resource/huge.dat", kit::kMaxGameFileBytes + 1);
  bytes = {1};
  EXPECT_FALSE(kit::ReadGameFileBytes("Resource\\huge.dat", "picture", &bytes));
  EXPECT_TRUE(bytes.empty());

  EXPECT_FALSE(kit::ReadGameFileBytes("Resource", "picture", &bytes));
  EXPECT_FALSE(kit::ReadGameFileBytes("..\\Resource\\a.dat", "picture", &bytes));
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(kit::ReadGameFileBytes("Resource\\missing.dat", "sound", &bytes));

  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log, "huge.dat"), 1) << log;
  EXPECT_EQ(CountLines(log, "64 MB"), 1) << log;
  EXPECT_EQ(CountLines(log, "sound \"Resource\\missing.dat\""), 1) << log;
  EXPECT_EQ(CountLines(log, "..\\Resource"), 1) << log;
}

// A look at a file's first bytes: as many as it has, or none at all when a
// read fails part-way (a link to this process's memory, whose first page is
// never mapped, fails with EIO).
TEST_F(GameFiles, AFileHeadIsReadWholeOrRefused) {
  WriteFile("long.dat", "MThd and more");
  WriteFile("short.dat", "MTh");
  fs::create_directories(Dir() + "/Resource");
  ASSERT_EQ(mkfifo((Dir() + "/pipe.dat").c_str(), 0644), 0);
  fs::create_symlink("/proc/self/mem", Dir() + "/memory.dat");
  const struct {
    const char* name;
    bool read;
    std::string head;
  } files[] = {{"long.dat", true, "MThd"}, {"short.dat", true, "MTh"}, {"missing.dat", false, ""},
               {"Resource", false, ""},    {"pipe.dat", false, ""},    {"memory.dat", false, ""}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    uint8_t head[4] = {};
    size_t got = 99;
    std::string problem;
    EXPECT_EQ(kit::ReadHostFileHead(Dir() + "/" + file.name, head, sizeof head, &got, &problem),
              file.read);
    EXPECT_EQ(problem.empty(), file.read) << problem;
    if (file.read) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(head), got), file.head);
    }
  }
}

// Opening a named pipe blocks until someone writes to it: a pipe planted as
// a game file must be refused at once, or the game hangs for good (here the
// suite would, until ctest's timeout).
TEST_F(GameFiles, NamedPipeInPlaceOfAGameFileIsRefusedAtOnce) {
  fs::create_directories(Dir() + "/Resource");
  ASSERT_EQ(mkfifo((Dir() + "/Resource/pipe.dat").c_str(), 0644), 0);
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(kit::ReadGameFileBytes("Resource\\pipe.dat", "picture", &bytes));
  for (const char* mode : {"r", "rb", "wb", "ab", "r+b"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(OpenGameFile("Resource\\pipe.dat", mode), nullptr);
  }
  EXPECT_EQ(LoadImageFile("Resource\\pipe.dat"), -1);
  EXPECT_EQ(LoadSoundFile("Resource\\pipe.dat"), -1);
  const std::string log = ReadLog();
  EXPECT_EQ(
      CountLines(log, "pipe.dat\" (searched " + Dir() + "/Resource/pipe.dat): not a regular file"),
      1)
      << log;
}

// The cap holds for every file opened to read, whatever it is read for: a
// settings file or a map of 20 GB (sparse, so it costs no disk) is refused
// like a missing one, with one line; writing replaces the file whatever its
// size.
TEST_F(GameFiles, OpenGameFileRefusesFilesAboveTheCapToRead) {
  const auto sparse = [this](const char* file, int64_t size) {
    WriteFile(file, "head");
    fs::resize_file(Dir() + "/" + file, static_cast<uintmax_t>(size));
  };
  sparse("Data/config.sav", int64_t{20} << 30);
  sparse("Resource/over.map", kit::kMaxGameFileBytes + 1);
  sparse("Resource/at_cap.map", kit::kMaxGameFileBytes);
  for (const char* mode : {"rb", "r", "r+b"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(OpenGameFile("Data\\config.sav", mode), nullptr);
    EXPECT_EQ(OpenGameFile("Resource\\over.map", mode), nullptr);
  }
  FILE* atCap = OpenGameFile("Resource\\at_cap.map", "rb");
  ASSERT_NE(atCap, nullptr);
  fclose(atCap);
  FILE* replaced = OpenGameFile("Data\\config.sav", "wb");
  ASSERT_NE(replaced, nullptr);
  fclose(replaced);
  EXPECT_EQ(fs::file_size(Dir() + "/Data/config.sav"), 0u);

  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log, "config.sav\" (searched " + Dir() +
                                "/Data/config.sav): larger than "
                                "the 64 MB"),
            1)
      << log;
  EXPECT_EQ(CountLines(log, "over.map"), 1) << log;
  EXPECT_EQ(CountLines(log, "at_cap.map"), 0) << log;
}

// The game echoes its log on stderr; the suites keep it to the file.
TEST_F(GameFiles, LogGoesToTheStartDirectoryOrOnlyToStderr) {
  for (const bool echo : {true, false}) {
    kit::SetLogEcho(echo);
    testing::internal::CaptureStderr();
    KitLog("number %d", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), echo ? "number 42\n" : "");
  }
  kit::LogLine("%s", "second");
  EXPECT_EQ(ReadLog(), "number 42\nnumber 42\nsecond\n");

  kit::SetStartDirectory(Dir() + "/no/such/folder");
  testing::internal::CaptureStderr();
  KitLog("still on stderr");
  KitLog("and again");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "still on stderr\ncannot write " + Dir() +
                "/no/such/folder/AppLog.txt: No such file or directory; log lines go to stderr "
                "only\nand again\n");
  kit::SetStartDirectory(Dir());
  KitLog("back");
  EXPECT_EQ(ReadLog(), "number 42\nnumber 42\nsecond\nback\n");
}

// A link planted at AppLog.txt must not make the game append to the file it
// names, nor create the one a dangling link names: the log is refused like
// one that cannot be written.
TEST_F(GameFiles, LogNeverWritesThroughALinkAtItsName) {
  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"to another file", Dir() + "/elsewhere/victim"},
      {"to a file not made yet", Dir() + "/elsewhere/new"},
      {"through a second link", "elsewhere/link"},
  };
  WriteFile("elsewhere/victim", "not a log\n");
  fs::create_symlink("victim", Dir() + "/elsewhere/link");
  const std::string log = Dir() + "/AppLog.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::CloseLog();
    fs::remove(log);
    fs::create_symlink(c.target, log);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) KitLog("line %d", i);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err, "line "), 3) << err;
    EXPECT_EQ(CountLines(err, "cannot write " + log + ": a link, which is not followed"), 1) << err;
    EXPECT_EQ(ReadFile("elsewhere/victim"), "not a log\n");
    EXPECT_FALSE(fs::exists(Dir() + "/elsewhere/new"));
    EXPECT_TRUE(fs::is_symlink(log));
  }
  // The lines of the test's end go to a log of its own again.
  fs::remove(log);
  kit::CloseLog();
}

// Something other than a file where the log should be, or a disk that fills
// up: the lines stay on stderr, and one line says once why the log has none.
TEST_F(GameFiles, LogThatCannotBeWrittenIsSaidOnceAndLinesStayOnStderr) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* reason;
  };
  const std::string log = Dir() + "/AppLog.txt";
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(log); }, "Is a directory"},
      // Opening a pipe for writing would wait for a reader.
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(log.c_str(), 0644), 0); }, "not a regular file"},
      // The file may grow no further, as on a full disk.
      {"a full disk",
       [&] {
         WriteFile("AppLog.txt", std::string(4000, 'x'));
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{static_cast<rlim_t>(fs::file_size(log)), RLIM_INFINITY};
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
       },
       "File too large"},
  };
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::CloseLog();
    fs::remove_all(log);
    c.spoil();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) KitLog("line %d", i);
    const std::string err = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(CountLines(err, "line "), 3) << err;
    EXPECT_EQ(CountLines(err, "cannot write " + log + ": " + c.reason), 1) << err;
  }
  kit::CloseLog();
}

}  // namespace
