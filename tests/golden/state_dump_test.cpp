// The state dump behind the golden replays: the recorder captures the bytes
// the hasher takes in, the schema names every one of them, a changed field
// is named with both its values, and the state file gives back each frame
// as it was written, or says that it is damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/draw/draw_list.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "shell/state_hash.h"
#include "shell/state_record.h"
#include "state_diff.h"
#include "state_file.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// EXPECT keeps the test running after a failed parse, with an empty schema whose Measure and
// Compare checks then fail too.
golden::StateSchema GameSchema() {
  golden::StateSchema schema;
  std::string error;
  EXPECT_TRUE(schema.Parse(GameStateSchema(), &error)) << error;
  return schema;
}

std::vector<uint8_t> Recorded() {
  std::vector<uint8_t> state;
  RecordGameState(&state);
  return state;
}

// Puts the draw list back as it was when the test ends.
class DrawListGuard {
 public:
  // Only the count and the first two entries are saved, the ones these tests change.
  DrawListGuard() : count_(g_DrawListCount), first_(g_DrawList[0]), second_(g_DrawList[1]) {}
  ~DrawListGuard() {
    g_DrawListCount = count_;
    g_DrawList[0] = first_;
    g_DrawList[1] = second_;
  }

 private:
  int32_t count_;
  BattleObject first_;
  BattleObject second_;
};

TEST(StateDump, TheRecordedBytesAreTheHashedOnesAndTheSchemaNamesEachOnce) {
  const DrawListGuard guard;
  const golden::StateSchema schema = GameSchema();
  // A negative count and one past capacity check the clamping: the recorder and the schema must
  // agree on 0 entries and on capacity entries, or Measure returns 0.
  for (const int32_t filled : {0, 2, -5, DRAW_LIST_CAPACITY + 9}) {
    SCOPED_TRACE(filled);
    g_DrawListCount = filled;
    const std::vector<uint8_t> state = Recorded();
    EXPECT_EQ(HashStateBytes(state.data(), state.size()), HashGameState());
    EXPECT_EQ(schema.Measure(state), state.size());
    // One byte left over and one byte short must both measure as 0.
    std::vector<uint8_t> longer = state;
    longer.push_back(0);
    EXPECT_EQ(schema.Measure(longer), 0u);
    longer.resize(state.size() - 1);
    EXPECT_EQ(schema.Measure(longer), 0u);
  }
}

TEST(StateDump, ChangedFieldsAreNamedWithBothValues) {
  const DrawListGuard guard;
  const golden::StateSchema schema = GameSchema();
  // The globals outlive the test, so the changed fields are saved and put back at 436, before the
  // comparison; the draw list is put back by the guard.
  const BattleObject player = g_Players[1];
  const uint16_t damage = g_AttackTables[2].attacks[4].damage;
  g_DrawListCount = 2;
  g_Players[1].x = 311.5f;
  g_AttackTables[2].attacks[4].damage = 7;
  g_DrawList[1].hp = -3;
  const std::vector<uint8_t> before = Recorded();
  g_Players[1].x = 312.0f;
  g_AttackTables[2].attacks[4].damage = 65535;
  g_DrawList[1].hp = 40;
  const std::vector<uint8_t> after = Recorded();
  g_Players[1] = player;
  g_AttackTables[2].attacks[4].damage = damage;

  size_t total = 0;
  // Differences come in state order, so the attack table field comes before the player and the
  // draw list entry comes last; with limit 2, the third is counted but not returned.
  const std::vector<golden::FieldDifference> fields = schema.Compare(before, after, 2, &total);
  EXPECT_EQ(total, 3u);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].path, "g_AttackTables[2].attacks[4].damage");
  EXPECT_EQ(fields[0].expected, "7");
  EXPECT_EQ(fields[0].actual, "65535");
  EXPECT_EQ(fields[1].path, "g_Players[1].x");
  EXPECT_EQ(fields[1].expected, "311.5");
  EXPECT_EQ(fields[1].actual, "312");
  const std::vector<golden::FieldDifference> all = schema.Compare(before, after, 10, &total);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].path, "g_DrawList[1].hp");
  EXPECT_EQ(all[2].expected, "-3");
  EXPECT_EQ(all[2].actual, "40");
}

TEST(StateDump, AListOfAnotherLengthDiffersInItsCountAndNoFurther) {
  const DrawListGuard guard;
  const golden::StateSchema schema = GameSchema();
  // With counts 1 and 2, only entry 0 is compared; entry 1 exists only in the second state and is
  // skipped, so its x never shows up.
  g_DrawListCount = 1;
  const std::vector<uint8_t> one = Recorded();
  g_DrawListCount = 2;
  g_DrawList[1].x = 5.0f;
  const std::vector<uint8_t> two = Recorded();
  size_t total = 0;
  const std::vector<golden::FieldDifference> fields = schema.Compare(one, two, 10, &total);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].path, "g_DrawListCount");
  EXPECT_EQ(fields[0].expected, "1");
  EXPECT_EQ(fields[0].actual, "2");
}

TEST(StateDump, ASchemaChangeIsFoundByItsLine) {
  EXPECT_EQ(golden::FirstSchemaChange("a i32\nb f32\n", "a i32\nb f32\n"), "");
  EXPECT_EQ(golden::FirstSchemaChange("a i32\nb f32\n", "a i32\nc i16\nb f32\n"),
            "line 2: expected 'b f32', got 'c i16'");
  EXPECT_EQ(golden::FirstSchemaChange("a i32\n", "a i32\nb u8\n"),
            "line 2: expected '(end)', got 'b u8'");
  golden::StateSchema schema;
  std::string error;
  EXPECT_FALSE(schema.Parse("a i32\nb {\n  c f64\n}\n", &error));
  EXPECT_NE(error.find("f64"), std::string::npos) << error;
  EXPECT_FALSE(schema.Parse("a [4]\n", &error));
  EXPECT_FALSE(schema.Parse("a {\n  b u8\n", &error));
}

class StateFileTest : public testing::Test {
 protected:
  // Each test gets its own fresh folder, removed afterwards, so files never carry over between
  // tests.
  void SetUp() override { dir_ = testsupport::FreshWorkDir("state-file"); }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }

  std::string dir_;
};

// Frames that grow, shrink, stand still and change throughout.
std::vector<std::vector<uint8_t>> SampleFrames() {
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> frame(300000);
  // A pattern that changes from byte to byte.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 % 251);
  frames.push_back(frame);
  frame[5] ^= 1;
  frame[299999] = 0;
  frames.push_back(frame);
  frames.push_back(frame);
  frame.resize(310000, 9);
  frames.push_back(frame);
  // Shrinking keeps the first 1000 bytes; the inverted copy, the empty frame and the repeat after
  // it check changes to and from length 0.
  frame.resize(1000);
  frames.push_back(frame);
  for (uint8_t& b : frame) b = static_cast<uint8_t>(~b);
  frames.push_back(frame);
  frames.emplace_back();
  frames.push_back(frame);
  return frames;
}

TEST_F(StateFileTest, FramesReadBackAsWritten) {
  const std::vector<std::vector<uint8_t>> frames = SampleFrames();
  headless_runner::StateFileWriter writer;
  // The schema text is stored as given, whatever the frames hold, and the reader must return it
  // unchanged.
  ASSERT_TRUE(writer.Open(Path("run.state"), "a u8\n"));
  for (const auto& frame : frames) writer.AddFrame(frame);
  ASSERT_TRUE(writer.Close());

  headless_runner::StateFileReader reader;
  ASSERT_TRUE(reader.Open(Path("run.state"))) << reader.Error();
  EXPECT_EQ(reader.Schema(), "a u8\n");
  std::vector<uint8_t> frame;
  for (size_t f = 0; f < frames.size(); ++f) {
    ASSERT_TRUE(reader.Next(&frame)) << "frame " << f << ": " << reader.Error();
    EXPECT_TRUE(frame == frames[f]) << "frame " << f;
  }
  EXPECT_FALSE(reader.Next(&frame));
  // A false Next with an empty error marks a clean end, unlike the damaged case below.
  EXPECT_EQ(reader.Error(), "");
  // A frame that stands still costs a few bytes.
  EXPECT_LT(fs::file_size(Path("run.state")), 40000u);
}

TEST_F(StateFileTest, ACutOrForeignFileIsReportedAsSuch) {
  headless_runner::StateFileWriter writer;
  ASSERT_TRUE(writer.Open(Path("run.state"), "a u8\n"));
  for (const auto& frame : SampleFrames()) writer.AddFrame(frame);
  ASSERT_TRUE(writer.Close());
  // Dropping the last 40 bytes leaves Open working; the damage only shows when the frames are
  // read.
  fs::resize_file(Path("run.state"), fs::file_size(Path("run.state")) - 40);

  headless_runner::StateFileReader cut;
  ASSERT_TRUE(cut.Open(Path("run.state"))) << cut.Error();
  std::vector<uint8_t> frame;
  while (cut.Next(&frame)) {
  }
  EXPECT_NE(cut.Error().find("damaged"), std::string::npos) << cut.Error();

  // A text file that opens fine but is not in the state format.
  std::ofstream(Path("trace.txt")) << "1 9 1 0123456789abcdef\n";
  headless_runner::StateFileReader foreign;
  EXPECT_FALSE(foreign.Open(Path("trace.txt")));
  EXPECT_NE(foreign.Error().find("not a state file"), std::string::npos) << foreign.Error();
  headless_runner::StateFileReader missing;
  EXPECT_FALSE(missing.Open(Path("none.state")));
  EXPECT_NE(missing.Error().find("cannot read"), std::string::npos) << missing.Error();
}

}  // namespace
