#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace ledra::CodePageLetters {

// How well a text's words read as words of one language when its bytes 0x80 to 0xFF stand for the
// 128 characters of `highHalf` (a single-byte code page's upper half; bytes below 0x80 are ASCII).
// Only words holding such a byte and two letters at least are weighed, each by its count of those
// bytes: a word whose letters all belong to one language's alphabet (German, Czech, Turkish,
// Lithuanian, Vietnamese with its tones as combining marks…) or that keeps to the letters and the
// rules of one language of another script (Russian, Greek, Hebrew, Arabic, Thai: no vowel in
// "РЛЗСЩМЗ", a capital after small letters, a Greek final sigma within a word, a Thai word ending
// in a vowel written before its consonant) counts for; a word mixing letters of no one
// language ("ALIŢVERÝŢ"), or holding a symbol among its letters ("Wyp³ata"), counts twice
// against; and the language that spells most of the words counts those again, less the ones it
// cannot spell, so a file's words in Portuguese and Estonian letters by turns ("SZÕLÕSKERT",
// "Összeg") read worse than all in Hungarian. Italian writes its accents on a word's last letter
// only ("Città", "Lunedì"). The bytes Windows-1252 reads as apostrophes (0x91, 0x92, 0xB4) end a
// word in every code page, so "Joe´s" is no word with a "Ž" in it. The higher the score, the
// better the code page reads the text; a text without such words scores 0.
[[nodiscard]] int score(QByteArrayView sample, QStringView highHalf);

} // namespace ledra::CodePageLetters
