// The game kit: every platform operation the game calls, under the names of
// the kit's operation table. Game code includes this header and nothing else
// for platform work. All operations are called from the one game thread.
//
// Conventions shared by every operation:
// - Image and sound handles are positive integers issued from 1 upward and
//   never reused during a run; 0, negative and stale handles are refused
//   without harm (nothing drawn, played or freed; -1 returned).
// - Operations return 0 on success and -1 on failure unless noted.
// - Paths are the game's Windows-style paths ("Data\\config.sav"), resolved
//   against the start directory (see OpenGameFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Blend modes of SetBlendMode.
constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;
constexpr int BLEND_SUBTRACT = 3;
constexpr int BLEND_MULTIPLY = 4;

// Pad state bits of ReadPadState. Joypad button n (1-10) is 0x10 << (n - 1).
constexpr int PAD_DOWN = 0x1;
constexpr int PAD_LEFT = 0x2;
constexpr int PAD_RIGHT = 0x4;
constexpr int PAD_UP = 0x8;
constexpr int PAD_BUTTON_1 = 0x10;
constexpr int PAD_BUTTON_2 = 0x20;
constexpr int PAD_BUTTON_3 = 0x40;
constexpr int PAD_BUTTON_4 = 0x80;
constexpr int PAD_BUTTON_5 = 0x100;
constexpr int PAD_BUTTON_6 = 0x200;
constexpr int PAD_BUTTON_7 = 0x400;
constexpr int PAD_BUTTON_8 = 0x800;
constexpr int PAD_BUTTON_9 = 0x1000;
constexpr int PAD_BUTTON_10 = 0x2000;
constexpr int PAD_BUTTON_COUNT = 10;

// Pad sources of ReadPadState: joypad 1 merged with the keyboard, then 2-4.
constexpr int PAD_SOURCE_KEYBOARD_AND_PAD1 = 0x1001;

// Music play modes of PlayMusicFile and PlayFileAsSound.
constexpr int PLAY_ONCE = 1;
constexpr int PLAY_LOOP = 3;

// Draw target of SetDrawTarget that names the back buffer.
constexpr int DRAW_TARGET_BACK_BUFFER = -2;

// Key codes of IsKeyDown: the kit numbers keys by their keyboard scan codes.
constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_Q = 0x10;
constexpr int KEY_W = 0x11;
constexpr int KEY_A = 0x1E;
constexpr int KEY_S = 0x1F;
constexpr int KEY_D = 0x20;
constexpr int KEY_Z = 0x2C;
constexpr int KEY_X = 0x2D;
constexpr int KEY_C = 0x2E;
constexpr int KEY_SPACE = 0x39;
constexpr int KEY_F1 = 0x3B;
constexpr int KEY_F2 = 0x3C;
constexpr int KEY_F5 = 0x3F;
constexpr int KEY_NUMPAD8 = 0x48;
constexpr int KEY_NUMPAD4 = 0x4B;
constexpr int KEY_NUMPAD6 = 0x4D;
constexpr int KEY_NUMPAD2 = 0x50;
constexpr int KEY_UP = 0xC8;
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;
constexpr int KEY_DOWN = 0xD0;
constexpr int KEY_CODE_COUNT = 256;

// The screen the game draws: one 640 x 480 back buffer of 32-bit pixels.
constexpr int KIT_SCREEN_WIDTH = 640;
constexpr int KIT_SCREEN_HEIGHT = 480;

// Local date and time as GetLocalDateTime fills it.
struct LocalDateTime {
  int32_t year;
  int32_t month;  // 1-12
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
};

// --- Start, window and loop ------------------------------------------------

// Kept for the game's start-up order; images always live in system memory.
int SetImagesInVideoMemory(int enable);
// The window icon; Linux windows keep the desktop's default icon.
int SetWindowIconResource(int resourceId);
// Records the screen mode asked for; the kit always draws 32-bit colour.
int SetScreenMode(int width, int height, int bits, int refresh);
// 1: run in a window; 0: desktop full screen. Takes effect at StartKit.
int ChangeWindowMode(int windowed);
// The window caption (UTF-8).
int SetWindowTitle(const char* title);
// 0 hides the mouse cursor over the window.
int SetCursorVisible(int visible);
// Opens the window, input and sound; 0, or -1 when the kit cannot start.
// Pumps events once so a key held at start is already seen by IsKeyDown.
int StartKit();
// Closes everything StartKit opened.
int ShutdownKit();
// Kept for the game's shutdown order; nothing to release here.
int ReleaseAllMaskData();
// 1 makes PresentFrame wait for the vertical blank.
int SetVsyncWait(int wait);
// Kept for the game's start-up order; drawing is always software.
int SetAcceleratedPrimitives(int enable);
// Kept for the game's start-up order; the game draws no text with the kit font.
int SetDefaultFontSize(int size);
int SetDefaultFontThickness(int thickness);
// Kept for the game's start-up order; pixel conversion is fixed.
int SetPixelConversionFlag(int flag);
// Shows the back buffer, scaled to the window with its aspect kept.
int PresentFrame();
// Handles pending window events. Returns -1 once the window has closed (and
// from then on), else 0. Does not return while the window is minimised or has
// lost the focus it once had; never waits for a first focus.
int PumpWindowMessages();

// --- Time --------------------------------------------------------------------

// Monotonic microseconds; the argument is ignored.
int64_t GetMicrosecondCount(int unused);
// Waits this many milliseconds while handling window events; -1 when the
// window closes meanwhile (the wait then ends at once).
int WaitMilliseconds(int ms);
// The 32-bit millisecond tick; at least 1000 from the first call on.
uint32_t GetMillisecondTick();
// Gives up the processor for about this many milliseconds (0: just yield).
void SleepMilliseconds(int ms);
// Returns once GetMicrosecondCount(0) - startUs, as a double, is at least
// periodUs: sleeps most of the wait and spins only the last millisecond.
void WaitForFrameDeadline(int64_t startUs, double periodUs);
// Fills the local date and time.
int GetLocalDateTime(LocalDateTime* out);

// --- Random ------------------------------------------------------------------

// Restarts the MT19937 generator, seeded as its reference code seeds it.
int SeedRandom(uint32_t seed);
// 0..n inclusive: (next output x (n + 1)) >> 32 in 64-bit arithmetic. n < 0
// gives 0.
int RandomInt(int n);

// --- Images and drawing --------------------------------------------------------

// A new image of that size, transparent black; -1 when the size is not
// positive or too large.
int CreateBlankImage(int width, int height);
// Loads a picture (PNG, JPEG, BMP or TGA, told by content); -1 when missing
// or undecodable (logged once).
int LoadImageFile(const char* path);
// Loads a picture as LoadImageFile does, for a caller that draws it as a grid
// of columns x rows cells of cellWidth x cellHeight: a picture smaller than
// the grid is kept as it is, and one line per file and run says so.
int LoadImageGrid(const char* path, int columns, int rows, int cellWidth, int cellHeight);
// Cuts a picture row by row into count cells of cellWidth x cellHeight and
// stores one handle per cell in handles[0..count-1]. When the file is missing
// or undecodable every entry gets -1. A picture smaller than the cells asked
// for leaves the rest of them transparent, with one line per file and run.
// Returns 0 or -1.
int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                   int cellHeight, int* handles);
// Reads and decodes these pictures now, on the threads that draw the back
// buffer, for the LoadImageFile, LoadImageGrid and LoadImageSheet calls that
// follow: each of them that names one takes it as decoded, and refuses and
// logs as it would have. A path given twice serves two loads. What no load
// takes waits until the next call or DropPicturesDecodedAhead.
void DecodePicturesAhead(const char* const* paths, int count);
void DropPicturesDecodedAhead();
// Loads, draws at x, y (top-left) and frees in one call.
int DrawImageFileAt(int x, int y, const char* path, int colorKey);
// Frees one image. The second argument is ignored.
int DeleteImage(int handle, int unused);
// Frees every image. The argument is ignored.
int DeleteAllImages(int unused);
// Selects where drawing goes: DRAW_TARGET_BACK_BUFFER or an image handle.
int SetDrawTarget(int target);
// Fills the draw target with opaque black.
int ClearDrawTarget();
// Copies the rectangle x1 <= x < x2, y1 <= y < y2 of the back buffer into the
// image (top-left at 0, 0). The last argument is ignored.
int CaptureDrawTarget(int x1, int y1, int x2, int y2, int handle, int unused);
// The colour left out of pictures drawn with the colour-key flag 1.
int SetColorKey(int r, int g, int b);
// Blend mode and amount (clamped to 0..255) for every following draw. A
// picture's own alpha multiplies the amount.
int SetBlendMode(int mode, int amount);
// Drawn colours are multiplied by tint / 255; (255, 255, 255) is neutral.
// The tint applies to pictures only; lines, boxes, circles and pixels take
// their own colour.
int SetDrawTint(int r, int g, int b);
// 0 nearest, 1 bilinear sampling for scaled and rotated drawing. Unscaled
// draws at integer positions copy pixels exactly either way.
int SetSmoothScaling(int smooth);
// Unscaled, top-left at x, y.
int DrawImage(int x, int y, int handle, int colorKey);
// As DrawImage, flipped left to right.
int DrawImageMirrored(int x, int y, int handle, int colorKey);
// Stretched onto x1 <= x < x2, y1 <= y < y2; x2 < x1 (or y2 < y1) mirrors.
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int colorKey);
// Scaled and turned about the picture's centre placed at cx, cy; positive
// radians turn clockwise on the screen. Scale 0 draws nothing; a negative
// scale is the picture turned half a turn.
int DrawImageRotated(int cx, int cy, double scale, double radians, int handle, int colorKey,
                     int mirror);
// The picture's top-left, top-right, bottom-right and bottom-left corners
// mapped to the four points.
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                  int colorKey);
// The source rectangle (clipped to the picture) drawn with its top-left at
// x, y; mirror 1 flips it left to right within the same destination.
int DrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                  int colorKey, int mirror);
// A one-pixel line from x1, y1 to x2, y2, both ends included.
int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color);
// A box over x1 <= x < x2, y1 <= y < y2, filled (1) or outlined (0).
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled);
// A circle of that radius about x, y, outlined (0) or filled (1).
int DrawCircleShape(int x, int y, int radius, uint32_t color, int filled);
// One pixel under the current blend mode.
int PlotPixel(int x, int y, uint32_t color);
// The colour value lines, boxes, circles and pixels take: 0xFFRRGGBB.
uint32_t PackScreenColor(int r, int g, int b);

// --- Sound -----------------------------------------------------------------------

// Loads a whole sound (WAV, Ogg Vorbis or MP3, told by content); -1 when
// missing or undecodable (logged once).
int LoadSoundFile(const char* path);
// 0..10000 (clamped); the sound is attenuated by (volume - 10000) hundredths
// of a decibel.
int SetSoundVolume(int volume, int handle);
// Plays the sound in the background from its start, restarting it when it
// still plays. The flags are kept for the game's calls (1, 1).
int PlaySoundHandle(int handle, int background, int fromStart);
// Stops and frees every sound. The argument is ignored.
int DeleteAllSounds(int unused);
// Loads the file as the one file sound and plays it (PLAY_LOOP or PLAY_ONCE).
int PlayFileAsSound(const char* path, int mode);
// Stops the file sound; it stays loaded.
int StopFileSound();
// Streams the file as the music (Ogg, WAV, MP3 or standard MIDI), looping
// with PLAY_LOOP or once with PLAY_ONCE, replacing any music.
int PlayMusicFile(const char* path, int mode);
// Stops the music.
int StopMusicFile();
// Music volume 0..255 (clamped).
int SetMusicVolume(int volume);
// Looks at the music files of this game folder on the kit's sound worker:
// when any is a standard MIDI file, the soundfont starts loading now, so
// that the first MIDI piece starts at once; data without MIDI loads none.
// Costs the calling frame nothing.
void PrepareMusicFolder(const char* folder);

// --- Input -------------------------------------------------------------------------

// The held state of a pad source as PAD_* bits: PAD_SOURCE_KEYBOARD_AND_PAD1
// (joypad 1 and the keyboard) or 2, 3, 4 (joypads 2-4). Unknown sources and
// absent pads read 0.
int ReadPadState(int source);
// 1 while the key (KEY_* code) is held, else 0.
int IsKeyDown(int key);
// The number of joypads connected.
int CountJoypads();

// --- Text and files ----------------------------------------------------------------

// A plain copy of a zero-terminated string.
char* CopyText(char* destination, const char* source);
// Opens a game file by its Windows-style path: '\' separates components, the
// path is taken from the start directory, and a component whose exact name is
// missing matches case-insensitively. Anything but a regular file (a folder,
// a named pipe), and for reading any file above 64 MB, is refused like a
// missing file. Reading a file that cannot be opened writes a log line
// naming the path searched. Text-mode reading ("r") reads
// as the game's data expects: a CR LF pair reads as one LF and a
// byte 0x1A ends the text. Returns nullptr on failure.
FILE* OpenGameFile(const char* path, const char* mode);
// 1 when nothing is at the game path (a settings file before its first
// save), else 0: also for a path that cannot be looked at or leaves the
// game's folder, so that opening it names the problem.
int GameFileMissing(const char* path);
// Replaces a game file safely: the bytes go to a new temporary file beside
// it, every write and the close are checked and the file is synced to the
// disk, then it is renamed over the old one, whose mode it keeps, and the
// folder is synced so that the rename lasts (a folder that cannot be synced
// is logged; the save stands); missing folders are created inside the game's
// folder. Outside the game's folder a save writes only a file of the path's
// own name (compared ignoring case), wherever the links on the way lead: a
// link is followed to anything in the game's folder (real paths compared)
// and out of it only to a regular file of that name or to that name where
// nothing stands yet. Any other link (to a file of another name outside, to
// a name outside that nothing stands at, into a missing folder, round in a
// loop) is itself replaced by the saved file, with one log line naming it
// and where it led, when it stands in the game's folder; what it led to is
// left untouched. Nothing is replaced when the file is read-only or no
// regular file, or when such a link stands outside the game's folder. On
// failure the old file stays, a log line says why, and -1 is returned.
// Temporary files that earlier saves cut short left are removed first, as
// by RemoveUnfinishedSaves.
int WriteGameFileSafely(const char* path, const void* data, size_t size);
// Removes the temporary files that saves of this game file left when their
// process was killed before it could finish them, once that process has
// ended; one log line counts them. The game calls it at start for the files
// it saves.
void RemoveUnfinishedSaves(const char* path);
// One line on stderr and in AppLog.txt in the start directory.
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
