#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/log.h"
#include "support/headless_kit.h"

namespace {

namespace fs = std::filesystem;

class GameFiles : public testsupport::HeadlessKit {
 protected:
  // The lines of the log that hold `needle`.
  int CountLines(const std::string& log, const std::string& needle) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
      count += line.find(needle) != std::string::npos;
    return count;
  }
};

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

TEST_F(GameFiles, SafeWriteCreatesTheFolderAndReplacesTheFile) {
  const std::string first = "first";
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", first.data(), first.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), first);

  const std::string second(44, '\x7f');
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", second.data(), second.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), second);

  ASSERT_EQ(WriteGameFileSafely("Data\\empty.sav", nullptr, 0), 0);
  EXPECT_TRUE(fs::exists(Dir() + "/Data/empty.sav"));
  EXPECT_EQ(fs::file_size(Dir() + "/Data/empty.sav"), 0u);

  // Nothing but the files themselves is left in the folder.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(Dir() + "/Data"))
    entries += !entry.is_directory();
  EXPECT_EQ(entries, 2);
}

TEST_F(GameFiles, SafeWriteUsesAnExistingDifferentlyCasedFolder) {
  fs::create_directories(Dir() + "/data");
  const std::string bytes = "keys";
  ASSERT_EQ(WriteGameFileSafely("Data\\key.inf", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(ReadFile("data/key.inf"), bytes);
  EXPECT_FALSE(fs::exists(Dir() + "/Data"));
}

TEST_F(GameFiles, FailedSafeWriteKeepsTheOldFileAndSaysWhy) {
  const char* steps[] = {"write", "flush", "sync", "close", "rename"};
  WriteFile("Data/config.sav", "old bytes");
  const std::string fresh = "new bytes, longer than the old ones";
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(steps[step - 1]);
    kit::FailSafeWriteStep(step);
    EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", fresh.data(), fresh.size()), -1);
    EXPECT_EQ(ReadFile("Data/config.sav"), "old bytes");
    EXPECT_FALSE(fs::exists(Dir() + "/Data/config.sav.tmp"));
    EXPECT_NE(ReadLog().find(std::string(steps[step - 1]) + " failed"), std::string::npos)
        << ReadLog();
  }
  // The hook fires once; the next write goes through.
  EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", fresh.data(), fresh.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), fresh);
}

TEST_F(GameFiles, SafeWriteRefusesPathsItCannotWrite) {
  const std::string bytes = "x";
  EXPECT_EQ(WriteGameFileSafely("..\\escape.sav", bytes.data(), bytes.size()), -1);
  EXPECT_FALSE(fs::exists(fs::path(Dir()).parent_path() / "escape.sav"));
  // A file stands where the folder should be.
  WriteFile("Blocked", "file");
  EXPECT_EQ(WriteGameFileSafely("Blocked\\config.sav", bytes.data(), bytes.size()), -1);
  EXPECT_EQ(ReadFile("Blocked"), "file");
  EXPECT_NE(ReadLog().find("escape.sav"), std::string::npos);
}

TEST_F(GameFiles, LogGoesToTheStartDirectoryOrOnlyToStderr) {
  KitLog("number %d", 42);
  kit::LogLine("%s", "second");
  EXPECT_EQ(ReadLog(), "number 42\nsecond\n");

  kit::SetStartDirectory(Dir() + "/no/such/folder");
  testing::internal::CaptureStderr();
  KitLog("still on stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still on stderr\n");
  kit::SetStartDirectory(Dir());
  KitLog("back");
  EXPECT_EQ(ReadLog(), "number 42\nsecond\nback\n");
}

}  // namespace
