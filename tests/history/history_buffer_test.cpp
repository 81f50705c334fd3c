#include "history/history_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "history/no_case_search.h"
#include "history/session_history.h"

namespace bw {
namespace {

constexpr std::size_t kPiece = HistoryBuffer::kPieceSize;

// Bytes that differ from one position to the next, so a byte out of place shows.
std::string Pattern(std::size_t from, std::size_t count) {
  std::string text(count, '\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>('a' + (from + i) % 23);
  return text;
}

TEST(HistoryBufferTest, TextAppendedInAnySizesReadsBackAcrossPieces) {
  HistoryBuffer buffer;
  std::string expected;
  // Appends that end just before, on and just after piece boundaries, and one of several pieces.
  for (const std::size_t size : {kPiece - 3, std::size_t{3}, std::size_t{1}, 2 * kPiece + 5, std::size_t{7}}) {
    const std::string part = Pattern(expected.size(), size);
    buffer.append(part);
    expected += part;
  }
  EXPECT_EQ(buffer.size(), expected.size());
  EXPECT_EQ(buffer, expected);
  const std::size_t seam = 3 * kPiece;
  EXPECT_EQ(buffer.Copy(seam - 4, seam + 4), expected.substr(seam - 4, 8));
  EXPECT_EQ(buffer.at(seam), expected[seam]);
  EXPECT_EQ(buffer.at(expected.size()), '\0');
  EXPECT_EQ(buffer.memoryHeld(), 4 * kPiece);
}

TEST(HistoryBufferTest, SearchesFindWhatStraddlesTwoPieces) {
  HistoryBuffer buffer;
  buffer.append(std::string(kPiece - 3, '.') + "a\nDra");
  buffer.append("gon\n" + std::string(10, '.'));
  // "Dragon" lies in [kPiece - 1, kPiece + 5), an LF on either side of it.
  EXPECT_EQ(buffer.FindByte('\n', kPiece - 1, buffer.size()), kPiece + 5);
  EXPECT_EQ(buffer.FindLastByte('\n', 0, kPiece + 5), kPiece - 2);
  EXPECT_EQ(buffer.FindLastByte('\n', kPiece - 1, kPiece + 5), HistoryBuffer::npos);
  EXPECT_EQ(buffer.find("Dragon"), kPiece - 1);
  const NoCaseSearch search("DRAGON");
  EXPECT_EQ(search.Find(buffer, 0, buffer.size()), kPiece - 1);
  EXPECT_EQ(search.Find(buffer, 0, kPiece + 5), kPiece - 1);
  EXPECT_EQ(search.Find(buffer, 0, kPiece + 4), HistoryBuffer::npos);  // the match would end past `to`
  EXPECT_EQ(search.Find(buffer, kPiece, buffer.size()), HistoryBuffer::npos);
}

TEST(HistoryBufferTest, PastTheCapTheOldestPiecesGoAndPositionsKeepTheirBytes) {
  SessionHistory history;
  history.SetMemoryCapMiB(3);
  // Lines of 100 bytes with no line end on a piece boundary, so the first whole line after a
  // drop begins just after one.
  const std::string line = std::string(98, 'x') + "\r\n";
  std::size_t appended = 0;
  while (appended < 10 * kPiece) {
    history.Append(line);
    appended += line.size();
  }
  const HistoryBuffer& buffer = history.historyBuffer;
  EXPECT_EQ(buffer.size(), appended);
  EXPECT_LE(buffer.memoryHeld(), 3 * kPiece);
  EXPECT_TRUE(buffer.dropped());
  EXPECT_EQ(buffer.front() % kPiece, 0u);
  EXPECT_GE(buffer.front(), appended - 3 * kPiece);
  EXPECT_EQ(buffer.firstLine(), (buffer.front() / 100 + 1) * 100);
  EXPECT_EQ(buffer.Copy(buffer.firstLine(), buffer.firstLine() + 100), line);
  EXPECT_EQ(buffer.at(buffer.front() - 1), '\0');
  EXPECT_EQ(buffer.Copy(0, buffer.front() + 2).size(), 2u);  // only what is held
  EXPECT_EQ(history.historyPos, appended);

  // A cap below two pieces keeps two.
  history.historyBuffer.SetMemoryCap(1);
  history.Append(std::string(3 * kPiece, 'y'));
  EXPECT_EQ(buffer.memoryHeld(), 2 * kPiece);
}

}  // namespace
}  // namespace bw
