// The game's state below the scenes as at program start (the loop's state,
// the line-up, the story run, input, settings, digit strips), on the
// headless backend with an empty start directory of its own. Starting the
// whole game is left to the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new headless backend whose pumps call onPump_ (before StartKit).
  void UseFreshBackend();
  // The kit alone, for tests that need input or drawing; shut down after the
  // test with every picture and sound freed.
  void StartKitForTest();

  // Files under the start directory, by host path relative to it.
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> ReadFile(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;

  // Ten 11 x 16 (large) or 10 x 13 (small) pictures, digit d filled with
  // DigitColour(d), stored as the game's digit strip.
  static void InstallDigitStrips();
  static uint32_t DigitColour(int digit);
  // The digit whose colour is at x, y of the back buffer, or -1.
  static int DigitAt(int x, int y);
  static uint32_t BackBufferPixel(int x, int y);

  std::filesystem::path dir_;
  // Called at every window pump; returning false closes the window.
  std::function<bool()> onPump_;

 private:
  bool kitStarted_ = false;
  std::string previousStartDir_;
};

// Little-endian 32-bit values as a settings file holds them.
std::vector<uint8_t> LittleEndianValues(const std::vector<int32_t>& values);
