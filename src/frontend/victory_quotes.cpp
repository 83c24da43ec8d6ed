/*
 * Holds the data behind the victory-quote and portrait tables declared in the header. Each Quote
 * call runs at compile time, so a quote line that is too long or has a single-byte character stops
 * the build rather than showing wrong.
 */
#include "frontend/victory_quotes.h"

constexpr QuoteLine VictoryQuoteTable[QUOTE_CHARACTERS][QUOTES_PER_CHARACTER][QUOTE_LINES] = {
    // Character 0.
    {
        {Quote("まだまだ　あまいわね。"), Quote("でなおして　きなさい！")},
        {Quote("これが　わたしの　ちからよ。")},
        {Quote("つぎは　もうすこし"), Quote("たのしませて　ちょうだい。")},
        {Quote("ふふ、わたしの　勝ちね。")},
        {Quote("あら、もう　おしまい？")},
        {Quote("よわい　ものいじめは"), Quote("しゅみじゃ　ないのだけれど。")},
    },
    // Character 1.
    {
        {Quote("いい　うでだったぜ。"), Quote("でも　おれの　勝ちだ！")},
        {Quote("まだ　たりないな。")},
        {Quote("つよく　なって"), Quote("また　かかって　こい！")},
        {Quote("これで　けっちゃく、だな。")},
        {Quote("ちょっと　ほんきを"), Quote("だしすぎたかな？")},
        {Quote("まける　きは　しなかったぜ。")},
    },
    // Character 2.
    {
        {Quote("しずかに　なりましたね。")},
        {Quote("あなたの　うごきは"), Quote("すべて　みえて　いました。")},
        {Quote("むだな　戦いは"), Quote("このみませんが……")},
        {Quote("これで　おわりです。")},
        {Quote("もう　すこし"), Quote("れんしゅうが　ひつようですね。")},
        {Quote("しつれい、"), Quote("てかげんを　わすれて　いました。")},
    },
    // Character 3.
    {
        {Quote("やった！"), Quote("わたしの　勝ち！")},
        {Quote("えへへ、"), Quote("きょうは　ちょうしが　いいみたい！")},
        {Quote("もう　いっかい　やる？")},
        {Quote("まけないよーだ！")},
        {Quote("つよかったけど、"), Quote("わたしの　ほうが"), Quote("もっと　つよい！")},
        {Quote("たのしかったね！"), Quote("また　あそぼう！")},
    },
    // Character 4.
    {
        {Quote("ククク……"), Quote("ものたりんな。")},
        {Quote("その　ていどか。")},
        {Quote("わが　ちからの　まえには"), Quote("すべて　むりょく。")},
        {Quote("つぎに　あう　ときまでに"), Quote("もっと　つよく　なっておけ。")},
        {Quote("さがれ。"), Quote("おまえの　でる　まくではない。")},
        {Quote("戦いとは　こういう　ものだ。")},
    },
    // Character 5.
    {
        {Quote("ぽかぽか　勝利！")},
        {Quote("ねむく　なっちゃった……")},
        {Quote("おなかが　すいたなあ。")},
        {Quote("え、もう　おわり？"), Quote("つまんないの。")},
        {Quote("きょうも　げんきに"), Quote("勝っちゃった！")},
        {Quote("また　あそんでね！")},
    },
};

// There is one row per character id and one cell per quote number. For example, character 0's
// third quote shows cell 7. Rows 5 through 11 repeat the same six cells.
constexpr int32_t QuotePortraitTable[QUOTE_CHARACTERS][QUOTES_PER_CHARACTER] = {
    {1, 2, 7, 6, 5, 3}, {0, 1, 6, 8, 2, 3}, {0, 1, 0, 5, 3, 2}, {1, 6, 0, 2, 4, 5},
    {3, 4, 2, 5, 6, 1}, {2, 0, 4, 5, 3, 2}, {2, 0, 4, 5, 3, 2}, {2, 0, 4, 5, 3, 2},
    {2, 0, 4, 5, 3, 2}, {2, 0, 4, 5, 3, 2}, {2, 0, 4, 5, 3, 2}, {2, 0, 4, 5, 3, 2},
};
