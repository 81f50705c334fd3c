#include "trigger/pattern_index.h"

#include <algorithm>
#include <queue>

namespace bw {

void PatternIndex::Build(const std::vector<std::string>& texts) {
  textCount_ = texts.size();
  // Bytes no text uses share class 0, which keeps the table small.
  byteClass_.fill(0);
  classCount_ = 1;
  for (const auto& text : texts) {
    for (char c : text) {
      auto& cls = byteClass_[static_cast<unsigned char>(c)];
      if (cls == 0) cls = static_cast<std::uint16_t>(classCount_++);
    }
  }
  const auto k = static_cast<std::size_t>(classCount_);
  delta_.clear();
  plainTexts_.clear();
  std::size_t totalBytes = 0;
  for (const auto& text : texts) totalBytes += text.size();
  if ((totalBytes + 1) * k > kMaxTableEntries) {
    plainTexts_ = texts;
    return;
  }

  // The trie.
  std::vector<std::int32_t> trie(k, -1);
  terminal_.assign(1, -1);
  sameText_.assign(texts.size(), -1);
  for (std::size_t id = 0; id < texts.size(); ++id) {
    if (texts[id].empty()) continue;
    std::int32_t state = 0;
    for (char c : texts[id]) {
      const std::size_t slot = static_cast<std::size_t>(state) * k + byteClass_[static_cast<unsigned char>(c)];
      if (trie[slot] < 0) {
        trie[slot] = static_cast<std::int32_t>(terminal_.size());
        terminal_.push_back(-1);
        trie.resize(trie.size() + k, -1);
      }
      state = trie[slot];
    }
    // Equal texts share their state; the ids are chained.
    auto& head = terminal_[static_cast<std::size_t>(state)];
    sameText_[id] = head;
    head = static_cast<std::int32_t>(id);
  }

  // Failure links breadth first, turning the trie into a complete automaton.
  const std::size_t states = terminal_.size();
  delta_ = std::move(trie);
  std::vector<std::int32_t> fail(states, 0);
  outputLink_.assign(states, -1);
  std::queue<std::int32_t> pending;
  for (std::size_t c = 0; c < k; ++c) {
    if (delta_[c] < 0) {
      delta_[c] = 0;
    } else {
      fail[static_cast<std::size_t>(delta_[c])] = 0;
      pending.push(delta_[c]);
    }
  }
  while (!pending.empty()) {
    const auto state = static_cast<std::size_t>(pending.front());
    pending.pop();
    const auto f = static_cast<std::size_t>(fail[state]);
    outputLink_[state] = terminal_[f] >= 0 ? static_cast<std::int32_t>(f) : outputLink_[f];
    for (std::size_t c = 0; c < k; ++c) {
      auto& next = delta_[state * k + c];
      if (next < 0) {
        next = delta_[f * k + c];
      } else {
        fail[static_cast<std::size_t>(next)] = delta_[f * k + c];
        pending.push(next);
      }
    }
  }
  hasOutput_.assign(states, 0);
  for (std::size_t s = 0; s < states; ++s) hasOutput_[s] = terminal_[s] >= 0 || outputLink_[s] >= 0;
}

void PatternIndex::FindAll(std::string_view text, std::vector<std::int32_t>& found) const {
  found.clear();
  if (!plainTexts_.empty()) {
    for (std::size_t id = 0; id < plainTexts_.size(); ++id) {
      if (!plainTexts_[id].empty() && text.find(plainTexts_[id]) != std::string_view::npos) {
        found.push_back(static_cast<std::int32_t>(id));
      }
    }
    return;
  }
  if (delta_.empty()) return;
  const auto k = static_cast<std::size_t>(classCount_);
  std::size_t state = 0;
  for (char c : text) {
    state = static_cast<std::size_t>(delta_[state * k + byteClass_[static_cast<unsigned char>(c)]]);
    if (!hasOutput_[state]) continue;
    for (auto s = static_cast<std::int32_t>(state); s >= 0; s = outputLink_[static_cast<std::size_t>(s)]) {
      for (auto id = terminal_[static_cast<std::size_t>(s)]; id >= 0; id = sameText_[static_cast<std::size_t>(id)]) {
        found.push_back(id);
      }
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

}  // namespace bw
