// The catalogue of everything the generator writes. Each file family (one
// family_*.cpp source each, found by the build) adds its entries; the
// catalogue sorts them by path so file indices and output never depend on
// the order the families run in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace standin {

using Bytes = std::vector<uint8_t>;

class Canvas;

enum class PictureFormat { kPng, kBmp, kTga, kJpeg };

// How a sheet is cut: columns x rows cells of cellWidth x cellHeight.
struct Grid {
  int columns = 1;
  int rows = 1;
  int cellWidth = 0;
  int cellHeight = 0;
  int Width() const { return columns * cellWidth; }
  int Height() const { return rows * cellHeight; }
};

struct Entry {
  std::string gamePath;  // as the game names it: "Resource\\SE\\bomb.wav"
  bool isPicture = false;
  Grid grid;            // pictures only
  int fileIndex = -1;   // pictures only, set by the catalogue
  bool light = false;   // a light sheet (standin_colors.h)
  int lightIndex = -1;  // light sheets only, set by the catalogue
  // Pictures only: colour-key columns right of the grid, for a picture the
  // loader cuts wider than the game's placement leaves on the screen.
  int keyedRight = 0;
  // Makes the file's bytes (given the entry with its file index).
  std::function<Bytes(const Entry&)> make;
  // Pictures only: painted over the picture's own painting, in order.
  std::vector<std::function<void(const Entry&, Canvas&)>> overlays;
};

class Catalogue {
 public:
  // A picture painted by `paint` into an RGB canvas and encoded as `format`.
  void AddPicture(const std::string& gamePath, const Grid& grid, PictureFormat format,
                  std::function<void(const Entry&, Canvas&)> paint);
  // A cell sheet in the marked style of standin_colors.h, with keyedRight
  // columns of colour key right of its grid.
  void AddCellSheet(const std::string& gamePath, const Grid& grid, PictureFormat format,
                    int keyedRight = 0);
  // A light sheet: the same cut, dark with light detail (standin_colors.h).
  void AddLightSheet(const std::string& gamePath, const Grid& grid, PictureFormat format);
  // Any other file.
  void AddFile(const std::string& gamePath, std::function<Bytes(const Entry&)> make);
  // Paints over a picture that a family adds (such as labels on menu cells);
  // attached by Finish, whichever family adds the picture.
  void AddOverlay(const std::string& gamePath, std::function<void(const Entry&, Canvas&)> paint);

  // Sorts by path and numbers the pictures, and the light sheets among them.
  void Finish();
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, std::function<void(const Entry&, Canvas&)>>> overlays_;
};

// The whole catalogue, built once.
const Catalogue& FullCatalogue();

// The picture entry of a game path, or null.
const Entry* PictureEntry(const std::string& gamePath);

// "Resource\\SE\\bomb.wav" -> "Resource/SE/bomb.wav".
std::string HostRelativePath(const std::string& gamePath);

// Writes every file of the catalogue under dir. False (with a message on
// stderr) when a file cannot be written.
bool WriteAll(const std::string& dir);

}  // namespace standin
