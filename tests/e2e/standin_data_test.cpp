// The stand-in data generator: a complete, marked, deterministic tree whose
// pictures the kit recognises by content.
#include "support/standin_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "catalogue.h"
#include "platform/audio/pcm_source.h"
#include "platform/image/decode.h"
#include "standin_colors.h"

namespace {

namespace fs = std::filesystem;

// An unreadable or missing file yields an empty vector rather than an error, so the callers' size
// checks are what catch a missing file.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path HostPath(const std::string& gamePath) {
  return fs::path(testsupport::StandinDataDir()) / standin::HostRelativePath(gamePath);
}

// Every cell of every picture must have its own colour across the whole catalogue, so a colour
// seen on screen names exactly one cell of one file.
TEST(StandinData, EveryCellColourIsUniqueAndNeverTheColourKey) {
  std::set<uint32_t> colours;
  size_t cells = 0;
  for (const standin::Entry& entry : standin::FullCatalogue().Entries()) {
    if (!entry.isPicture) continue;
    const int count = entry.grid.columns * entry.grid.rows;
    // The per-file limit is checked before any cell is counted, so a sheet that is too large stops
    // the test at its own path.
    ASSERT_LE(count, standin::kMaxCellsPerFile) << entry.gamePath;
    for (int c = 0; c < count; ++c) {
      const uint32_t colour = standin::CellColor(entry.gamePath, c);
      EXPECT_NE(colour, standin::kColorKey);
      colours.insert(colour);
      ++cells;
    }
  }
  // A set drops duplicates, so its size equals the number of cells only if no two cells anywhere
  // share a colour.
  EXPECT_EQ(colours.size(), cells);
  // The lower bound guards against a catalogue that passes the test only because it is nearly
  // empty.
  EXPECT_GT(cells, 30000u);
}

// Every picture decodes by its content, whatever its .dat name, to the
// size its cut needs, and cell sheets show each cell's colour.
TEST(StandinData, PicturesDecodeToTheirCutAndShowTheirCellColours) {
  std::set<std::string> signatures;
  for (const standin::Entry& entry : standin::FullCatalogue().Entries()) {
    if (!entry.isPicture) continue;
    SCOPED_TRACE(entry.gamePath);
    const std::vector<uint8_t> bytes = ReadFile(HostPath(entry.gamePath));
    ASSERT_GE(bytes.size(), 4u);
    // The first two bytes serve as a format signature; the checks after the loop need each format
    // to occur at least once.
    signatures.insert(std::string(bytes.begin(), bytes.begin() + 2));
    std::string error;
    const auto image = kit::DecodeImage(bytes.data(), bytes.size(), &error);
    ASSERT_NE(image, nullptr) << error;
    // The decoded width is the grid's width plus keyedRight extra columns, while the height is the
    // grid's alone.
    EXPECT_EQ(image->width, entry.grid.Width() + entry.keyedRight);
    EXPECT_EQ(image->height, entry.grid.Height());
    // JPEG coding is lossy, so exact colour equality cannot be expected there; font sheets are
    // checked by GlyphSheetsCarryMarksAndRealGlyphs instead.
    const bool jpeg = bytes[0] == 0xFF && bytes[1] == 0xD8;
    const bool marksOnly = entry.gamePath.find("Fnt") != std::string::npos ||
                           entry.gamePath.find("font00") != std::string::npos;
    if (jpeg || marksOnly) continue;
    const int last = entry.grid.columns * entry.grid.rows - 1;
    // Only the first and the last cell are probed, which covers both ends of the grid order.
    for (int cell : {0, last}) {
      const standin::Point probe = standin::ProbePoint(entry.grid.cellWidth, entry.grid.cellHeight);
      // Example: with 4 columns, cell 5 lies in column 1 and row 1, so its probe sits one cell
      // width and one cell height from the origin, plus the probe offset.
      const int x = (cell % entry.grid.columns) * entry.grid.cellWidth + probe.x;
      const int y = (cell / entry.grid.columns) * entry.grid.cellHeight + probe.y;
      // The mask drops the top byte, leaving only the RGB part for comparison.
      EXPECT_EQ(image->Row(y)[x] & 0xFFFFFF, standin::CellColor(entry.gamePath, cell)) << cell;
    }
  }
  // PNG, BMP, TGA (no magic: its first bytes are 0, 0) and JPEG.
  EXPECT_EQ(signatures.count("\x89P"), 1u);
  // Each signature is held in the set at most once, so a count of 1 means the format occurs at
  // least once.
  EXPECT_EQ(signatures.count("BM"), 1u);
  // The explicit length is needed: built from a plain literal, a string would stop at the first
  // zero byte and come out empty.
  EXPECT_EQ(signatures.count(std::string("\0\0", 2)), 1u);
  EXPECT_EQ(signatures.count("\xFF\xD8"), 1u);
}

TEST(StandinData, GlyphSheetsCarryMarksAndRealGlyphs) {
  // "難" (0x93EF) is glyph 4783: sheet 2, cell 1255.
  const std::string path = "Resource\\Fnt\\fnt_b2.dat";
  const std::vector<uint8_t> bytes = ReadFile(HostPath(path));
  std::string error;
  const auto sheet = kit::DecodeImage(bytes.data(), bytes.size(), &error);
  ASSERT_NE(sheet, nullptr) << error;
  const auto pixel = [&](int x, int y) { return sheet->Row(y)[x] & 0xFFFFFF; };
  // Sheet 2 starts two sheets of 1764 glyphs in, so the glyph index, minus 3528, gives the cell
  // within this sheet.
  const int cell = 0x93EF - 0x8140 - 2 * 1764;
  // Cells are 24 px on a 42-column grid and the glyph window starts 2 px inside the cell: 1255 is
  // row 29 and column 37, so left is 890 and top is 698.
  const int left = (cell % 42) * 24 + 2, top = (cell / 42) * 24 + 2;
  // Every glyph window starts with its 2 x 2 mark.
  EXPECT_EQ(pixel(left, top), standin::CellColor(path, cell));
  EXPECT_EQ(pixel(left + 1, top + 1), standin::CellColor(path, cell));
  int strokes = 0, others = 0;
  // The scan starts 2 px past the mark and covers a 22 x 22 area, so the mark's colour is not
  // counted as a stroke or a stray pixel.
  for (int y = top + 2; y < top + 24; ++y)
    for (int x = left + 2; x < left + 24; ++x) {
      if (pixel(x, y) == standin::kGlyphColorB)
        ++strokes;
      else if (pixel(x, y) != standin::kColorKey)
        ++others;
    }
  // Strokes are only required when that font file is present on the host.
  if (fs::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")) {
    EXPECT_GT(strokes, 40);
  }
  // Whether or not the font is present, the window may hold only stroke colour and the colour key.
  EXPECT_EQ(others, 0);
}

// The cells the game shows as words carry a label: text in a colour of its
// own, clear of the border and of the cell number at the top-left.
TEST(StandinData, CellsShownAsWordsCarryALabel) {
  const struct {
    const char* sheet;
    int first, last;
  } words[] = {
      {"font02", 0, 5},    // the statistics page's rows
      {"font04", 5, 5},    // and its title
      {"ready02", 0, 17},  // the round and ready titles' letters
      {"ready03", 0, 0},   // the round-end title
  };
  for (const auto& w : words) {
    const std::string path = std::string("Resource\\") + w.sheet + ".dat";
    const standin::Entry* entry = standin::PictureEntry(path);
    ASSERT_NE(entry, nullptr) << path;
    const std::vector<uint8_t> bytes = ReadFile(HostPath(path));
    std::string error;
    const auto image = kit::DecodeImage(bytes.data(), bytes.size(), &error);
    ASSERT_NE(image, nullptr) << error;
    const standin::Grid& grid = entry->grid;
    for (int cell = w.first; cell <= w.last; ++cell) {
      const int left = (cell % grid.columns) * grid.cellWidth;
      const int top = (cell / grid.columns) * grid.cellHeight;
      const uint32_t fill = standin::CellColor(path, cell);
      int text = 0;
      for (int y = top + 1; y < top + grid.cellHeight - 1; ++y)
        for (int x = left + 1; x < left + grid.cellWidth - 1; ++x) {
          const bool nearNumber = x < left + 12 && y < top + 9;
          if (!nearNumber && (image->Row(y)[x] & 0xFFFFFF) != fill) ++text;
        }
      EXPECT_GE(text, 10) << w.sheet << " cell " << cell;
    }
  }
}

TEST(StandinData, SoundsAndMusicAreThere) {
  const char* names[] = {"block", "shot_r", "shot_r2", "bat", "spell_break"};
  for (const char* name : names) {
    const std::vector<uint8_t> wav =
        ReadFile(HostPath(std::string("Resource\\SE\\") + name + ".wav"));
    // A WAV file needs more than its 44-byte canonical header to carry any samples.
    ASSERT_GT(wav.size(), 44u) << name;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
  }
  const struct {
    const char* number;
    const char* magic;
  } music[] = {{"00", "RIFF"}, {"01", "OggS"}, {"02", "MThd"}, {"03", "OggS"}, {"05", "MThd"},
               {"06", "RIFF"}, {"08", "OggS"}, {"21", "MThd"}, {"22", "RIFF"}};
  for (const auto& m : music) {
    const std::vector<uint8_t> bytes =
        ReadFile(HostPath(std::string("Resource\\Bgm\\") + m.number + ".bgm"));
    ASSERT_GT(bytes.size(), 4u) << m.number;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), m.magic) << m.number;
    // Recorded tracks must decode whole: a stream cut short plays silence.
    if (std::string(m.magic) == "MThd") continue;
    std::string why;
    // A null source fails the test, and the decoder's reason is reported with it.
    EXPECT_NE(kit::OpenPcmSource(bytes, &why), nullptr) << m.number << ": " << why;
  }
}

TEST(StandinData, TheToolIsDeterministic) {
  const fs::path dir =
      fs::temp_directory_path() / ("korvanth-standin-" + std::to_string(::getpid()));
  // The directory is named with the process id; a leftover from an earlier run is removed so that
  // no stale files are compared.
  fs::remove_all(dir);
  // The paths are single-quoted so that the shell passes them whole.
  const std::string command =
      std::string("'") + KORVANTH_BINARY_DIR + "/make-standin-data' '" + dir.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  size_t files = 0;
  for (const auto& file : fs::recursive_directory_iterator(dir / "Resource")) {
    if (!file.is_regular_file()) continue;
    ++files;
    // The relative path keeps its "Resource" prefix, so it names the same file in the checked-in
    // data.
    const fs::path other = fs::path(testsupport::StandinDataDir()) / fs::relative(file.path(), dir);
    EXPECT_EQ(ReadFile(file.path()), ReadFile(other)) << file.path();
  }
  // Equal counts, together with the byte comparisons, show the tool writes one file per catalogue
  // entry and nothing more under Resource.
  EXPECT_EQ(files, standin::FullCatalogue().Entries().size());
  // If an earlier ASSERT fails, this cleanup is skipped and the directory stays until the next run
  // removes it.
  fs::remove_all(dir);
}

}  // namespace
