/*
 * Splits a line of markup into plain text and tags, takes further tag ranges over the plain text
 * and writes everything back as nested markup. A call to reset comes first, then addTag for each
 * range in plain-text offsets, then render or renderTo. Where a range crosses another tag, it is
 * closed just before that tag and opened again just after it. Runs and ranges hold views, so the
 * strings passed in must live until rendering is done. The work lists are kept from line to line
 * for reuse.
 */
#include "kestrane/automation/highlights/TagMgr.h"

#include <algorithm>

namespace kestrane {
namespace {

// The first '>' must also be the last character, which rules out a run of several tags that merely
// begins with a preset.
bool isPresetOpening(std::string_view run) { return run.substr(0, 8) == "<preset " && run.find('>') == run.size() - 1; }

bool isPair(std::string_view opening, std::string_view closing) {
  return (opening == "<b>" && closing == "</b>") || (isPresetOpening(opening) && closing == "</preset>");
}

}  // namespace

void TagMgr::reset(std::string_view markup) {
  markup_ = markup;
  plainText_.clear();
  plainText_.reserve(markup.size());
  runs_.clear();
  ranges_.clear();
  pairs_ = 0;

  std::size_t pos = 0;
  while (pos < markup.size()) {
    const std::size_t lt = markup.find('<', pos);
    if (lt == std::string_view::npos) {
      plainText_.append(markup.substr(pos));
      break;
    }
    plainText_.append(markup.substr(pos, lt - pos));
    // The position counts the plain characters before the run, so tags take up no room in it.
    const int at = static_cast<int>(plainText_.size());
    // A run: one tag, and every tag that follows it directly.
    std::size_t here = lt;
    bool closed = true;
    do {
      const std::size_t gt = markup.find('>', here + 1);
      if (gt == std::string_view::npos) {
        closed = false;
        break;
      }
      here = gt + 1;
    } while (here < markup.size() && markup[here] == '<');
    if (!closed) {
      // An unfinished tag: kept as it stands, at the end.
      runs_.push_back(Run{at, markup.substr(lt)});
      break;
    }
    runs_.push_back(Run{at, markup.substr(lt, here - lt)});
    pos = here;
  }
  findPairs();
}

void TagMgr::findPairs() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs_.size();) {
    // Only neighbouring runs pair up, so a bold opening with another tag before its closing stays
    // as two runs. A pair becomes a range, which can be split at crossings; a run is written whole
    // where it stood.
    if (i + 1 < runs_.size() && isPair(runs_[i].text, runs_[i + 1].text)) {
      ranges_.push_back(Range{runs_[i].position, runs_[i + 1].position, runs_[i].text, runs_[i + 1].text});
      i += 2;
    } else {
      // kept never gets ahead of i, so this overwrites only runs already read.
      runs_[kept++] = runs_[i++];
    }
  }
  runs_.resize(kept);
  // The ranges up to this count come from the line itself; those of addTag follow them.
  pairs_ = ranges_.size();
}

void TagMgr::addTag(int start, std::string_view open, int end, std::string_view close) {
  const int length = static_cast<int>(plainText_.size());
  start = std::clamp(start, 0, length);
  // The lower bound is start, so a reversed range such as 5 to 3 becomes an empty one at 5.
  end = std::clamp(end, start, length);
  ranges_.push_back(Range{start, end, open, close});
}

std::uint32_t TagMgr::newItem(std::string_view text) {
  items_.push_back(Item{text, {}});
  return static_cast<std::uint32_t>(items_.size() - 1);
}

void TagMgr::writeItem(const Item& item, std::string& out) const {
  // crossedBy is in rendering order, outer ranges first. Crossed by A and then B, the item is
  // written as close B, close A, the text, open A, open B.
  for (auto r = item.crossedBy.rbegin(); r != item.crossedBy.rend(); ++r) out += ranges_[*r].close;
  out += item.text;
  for (std::uint32_t r : item.crossedBy) out += ranges_[r].open;
}

std::string TagMgr::render() {
  std::string out;
  renderTo(out);
  return out;
}

TagMgr::Slot& TagMgr::slotAt(int position) {
  const auto p = static_cast<std::size_t>(position);
  // Each write to a slot must mark its bit here: rendering and the later emptying visit only
  // marked slots.
  holding_[p / 64] |= std::uint64_t{1} << (p % 64);
  return slots_[p];
}

void TagMgr::renderTo(std::string& out) {
  out.clear();
  if (addedRanges() == 0) {
    out.assign(markup_);
    return;
  }
  // One more than the characters, for tags that stand after the last one.
  const std::size_t positions = plainText_.size() + 1;
  items_.clear();
  // The slots the last line used are emptied keeping their room: made anew, every slot's lists
  // were freed and allocated again for each line marked up.
  for (std::size_t word = 0; word < holding_.size(); ++word) {
    // The trailing zero count finds the lowest set bit, and bits & (bits - 1) removes it, so only
    // used slots are visited.
    for (std::uint64_t bits = holding_[word]; bits != 0; bits &= bits - 1) {
      Slot& slot = slots_[word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))];
      slot.closes.clear();
      slot.run = -1;
      slot.opens.clear();
    }
  }
  if (slots_.size() < positions) slots_.resize(positions);
  // The old bits may go only now, as the loop above needed them. 64 characters make 65 positions
  // and so two words.
  holding_.assign((positions + 63) / 64, 0);
  // The runs are placed before any range, so that each range finds those inside it. Adjacent tags
  // were merged into one run, so a slot needs room for one only.
  for (const Run& run : runs_) slotAt(run.position).run = static_cast<std::int32_t>(newItem(run.text));

  // Longest first, equal lengths in the order added: a counting sort over the lengths, which the
  // plain text bounds, so that rendering stays linear however many ranges a line gets.
  const std::size_t longest = plainText_.size();
  // Counts are stored one place further on, so that the running sum gives each length's first
  // place. With 10 characters and lengths 4, 10, 4 the keys are 6, 0, 6 and the order becomes 1,
  // 0, 2.
  lengthStarts_.assign(longest + 2, 0);
  for (const Range& range : ranges_) ++lengthStarts_[longest - static_cast<std::size_t>(range.end - range.start) + 1];
  for (std::size_t k = 1; k < lengthStarts_.size(); ++k) lengthStarts_[k] += lengthStarts_[k - 1];
  order_.resize(ranges_.size());
  for (std::uint32_t i = 0; i < ranges_.size(); ++i) {
    const auto key = longest - static_cast<std::size_t>(ranges_[i].end - ranges_[i].start);
    order_[lengthStarts_[key]++] = i;
  }

  for (std::uint32_t r : order_) {
    const Range& range = ranges_[r];
    // Both tags go among the opens, since the closes of a slot are written first and would put the
    // closing tag before its opening.
    if (range.start == range.end) {
      Slot& slot = slotAt(range.start);
      slot.opens.push_back(newItem(range.open));
      slot.opens.push_back(newItem(range.close));
      continue;
    }
    // Everything strictly inside the range is crossed: the positions holding items, a word of
    // the bit set at a time.
    const auto first = static_cast<std::size_t>(range.start) + 1;
    // Longer ranges are already placed, so a shorter one meets their tags only on a true overlap.
    // With A from 0 to 6 and B from 4 to 8, B crosses the end of A at 6 and is closed and reopened
    // around it.
    const auto last = static_cast<std::size_t>(range.end);  // exclusive
    for (std::size_t word = first / 64; word * 64 < last; ++word) {
      std::uint64_t bits = holding_[word];
      // Clears the positions before first: for 70, the low six bits of word 1.
      if (word == first / 64) bits &= ~std::uint64_t{0} << (first % 64);
      while (bits != 0) {
        const std::size_t p = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        bits &= bits - 1;
        if (p >= last) break;
        Slot& slot = slots_[p];
        for (std::uint32_t i : slot.closes) items_[i].crossedBy.push_back(r);
        if (slot.run >= 0) items_[static_cast<std::uint32_t>(slot.run)].crossedBy.push_back(r);
        for (std::uint32_t i : slot.opens) items_[i].crossedBy.push_back(r);
      }
    }
    slotAt(range.end).closes.push_back(newItem(range.close));
    slotAt(range.start).opens.push_back(newItem(range.open));
  }

  out.reserve(markup_.size() + plainText_.size());
  std::size_t written = 0;
  for (std::size_t word = 0; word < holding_.size(); ++word) {
    for (std::uint64_t bits = holding_[word]; bits != 0; bits &= bits - 1) {
      const std::size_t position = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      const Slot& slot = slots_[position];
      out.append(plainText_, written, position - written);
      written = position;
      // Closes run backwards so that the range opened last, the shorter one, ends first. They
      // precede the run and the opens, so a range ending here does not enclose what starts here.
      for (auto i = slot.closes.rbegin(); i != slot.closes.rend(); ++i) writeItem(items_[*i], out);
      if (slot.run >= 0) writeItem(items_[static_cast<std::uint32_t>(slot.run)], out);
      for (std::uint32_t i : slot.opens) writeItem(items_[i], out);
    }
  }
  out.append(plainText_, written, std::string::npos);
}

}  // namespace kestrane
