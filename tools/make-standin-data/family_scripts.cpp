// The story's dialogue scripts 00-16 and 02b: a short tale of our own about
// a stolen festival lantern, written here in UTF-8 and stored as the game
// reads them: Shift-JIS (code page 932) with CR LF line breaks and an
// end-of-file mark. Between them they use every command: speakers of every
// sheet, entrances and exits, the impact, comments, line ends, a line that
// wraps by itself, and the end mark. Every character is one the four glyph
// sheets can draw.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue.h"
#include "code_page_932.h"

namespace {

struct Script {
  const char* number;
  const char* text;
};

constexpr Script kScripts[] = {
    {"00",
     "# 序章：星灯りの祭りの前\n"
     ">1P0\n"
     "星灯りの祭りまで、あと三日。~今年も無事に灯せるといいが。\\\n"
     ">1P2\n"
     "……何だ、この風は。\\\n"
     "!2\n"
     ">2A0\n"
     "その灯、こちらで預かろう。\\\n"
     ">1P5\n"
     "待て！~返してもらうぞ！\\\n"
     "_\n"},
    {"01",
     "# 森の入口\n"
     ">2A0\n"
     "ここから先は通さないよ。\\\n"
     "!1\n"
     ">1P0\n"
     "灯を持った者を見なかったか。\\\n"
     ">2A3\n"
     "見たけど、教えてあげない。~知りたければ勝ってごらん。\\\n"
     ">1P4\n"
     "望むところだ。\\\n"
     "_\n"},
    {"02",
     ">2A6\n"
     "うう、負けたよ。~灯なら東の湖へ運ばれていった。\\\n"
     ">1P1\n"
     "ありがとう。急ごう。\\\n"
     "$2\n"
     ">1P0\n"
     "湖か……。\\\n"
     "_\n"},
    {"02b",
     "# 負けても話は進む\n"
     ">2A7\n"
     "まだまだだね。~でも、その気持ちに免じて教えてあげる。\\\n"
     ">2A1\n"
     "灯は東の湖だよ。\\\n"
     ">1P3\n"
     "……次は負けない。\\\n"
     "_\n"},
    {"03",
     ">1P0\n"
     "湖はこの先だな。\\\n"
     ">2A2\n"
     "また会ったね。今度こそ負けないよ。\\\n"
     "M\n"
     "!3\n"
     ">2B0\n"
     "二人まとめて相手をしてやろう！\\\n"
     ">1P5\n"
     "来るぞ、構えろ！\\\n"
     "_\n"},
    {"04",
     ">2B4\n"
     "くっ、やるじゃないか。\\\n"
     ">2A5\n"
     "湖の主は北の山に帰ったよ。\\\n"
     ">1P1\n"
     "北の山……遠いな。\\\n"
     "$3\n"
     "_\n"},
    {"05",
     ">2A0\n"
     "山へ向かう者はここで止まれ。\\\n"
     "!1\n"
     ">1P0\n"
     "止まるわけにはいかない。\\\n"
     ">2B0\n"
     "……そうだ、止まるな。\\\n"
     ">2A2\n"
     "誰だ、今の声は？\\\n"
     "_\n"},
    {"06",
     ">2A4\n"
     "見事だ。行くがいい。\\\n"
     ">1P2\n"
     "声の主を探さないと。\\\n"
     "_\n"},
    {"07",
     ">1P0\n"
     "山の上は静かだ。\\\n"
     "!2\n"
     ">2A1\n"
     "静かなのは今だけさ。\\\n"
     ">2A3\n"
     "星の灯は渡さない！\\\n"
     "_\n"},
    {"08",
     ">2A5\n"
     "灯は……空の社にある。\\\n"
     ">1P1\n"
     "空の社？\\\n"
     ">2A0\n"
     "行けば分かる。\\\n"
     "_\n"},
    {"09",
     ">2A0\n"
     "よく来たな。ここが空の社だ。\\\n"
     "!3\n"
     ">2B2\n"
     "二対一だ、覚悟しろ。\\\n"
     ">1P4\n"
     "何人でも来い！\\\n"
     "_\n"},
    {"10",
     ">2A6\n"
     "まだ終わりではない。\\\n"
     ">1P0\n"
     "何度でも相手になる。\\\n"
     "_\n"},
    {"11",
     ">2A1\n"
     "今度は本気だ。\\\n"
     "!3\n"
     ">2B0\n"
     "行くぞ！\\\n"
     "_\n"},
    {"12",
     ">2A4\n"
     "強くなったな……。\\\n"
     ">1P1\n"
     "まだ先がある。\\\n"
     "_\n"},
    {"13",
     "# 長い行は二十四文字で折り返す\n"
     ">1P0\n"
     "星灯りの祭りは三日後。それまでに灯を取り戻さなければならない。\\\n"
     "!3\n"
     ">2A2\n"
     "その願い、試させてもらう。\\\n"
     "_\n"},
    {"14",
     ">2A3\n"
     "見事だ。灯の番人として認めよう。\\\n"
     ">1P2\n"
     "番人……？\\\n"
     "_\n"},
    {"15",
     ">2A0\n"
     "これが最後の試しだ。\\\n"
     "!3\n"
     ">2B1\n"
     "全力で来い！\\\n"
     ">1P5\n"
     "望むところ！\\\n"
     "_\n"},
    {"16",
     ">2A5\n"
     "灯を返そう。祭りを楽しむといい。\\\n"
     ">1P1\n"
     "ありがとう。~今年の星灯りは、きっと明るい。\\\n"
     "# 誰もいない側：絵は描かれない\n"
     ">2C0\n"
     "……。\\\n"
     "$2\n"
     ">1P0\n"
     "さあ、帰ろう。\\\n"
     "_\n"},
};

[[noreturn]] void Fail(const char* number, const char* problem) {
  std::fprintf(stderr, "make-standin-data: script %s: %s\n", number, problem);
  std::abort();
}

standin::Bytes EncodeScript(const Script& script) {
  std::string text;
  if (!standin::ToCodePage932(script.text, text)) {
    Fail(script.number, "a character has no glyph on the sheets");
  }
  standin::Bytes bytes;
  for (const char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(static_cast<uint8_t>(c));
  }
  bytes.push_back(0x1A);
  return bytes;
}

}  // namespace

void AddFamily_scripts(standin::Catalogue& catalogue) {
  for (const Script& script : kScripts) {
    catalogue.AddFile(std::string("Resource\\Srd\\") + script.number + ".srd",
                      [&script](const standin::Entry&) { return EncodeScript(script); });
  }
}
