#pragma once
// Base of the objects that point into one paragraph of one stream window (components, pictures).
// The window tells each of them when that paragraph goes (trimmed, taken back for extension,
// cleared, or the window itself goes), before the paragraph is deleted.
namespace kestrane {

class Paragraph;
class ScrollTextWindow;

class ParagraphReference {
 public:
  ParagraphReference() = default;
  // Leaves the window's table when still attached.
  virtual ~ParagraphReference();
  ParagraphReference(const ParagraphReference&) = delete;
  ParagraphReference& operator=(const ParagraphReference&) = delete;

  // The paragraph went (its pointer is already cleared): the reference ends itself now.
  virtual void paragraphDeleted() = 0;

  // Ties the reference to a paragraph of the window.
  void attach(Paragraph* paragraph, ScrollTextWindow* window);
  // True when there is no paragraph, or it is no longer in its window's document.
  bool isOrphan() const;

  Paragraph* paragraph() const { return paragraph_; }
  ScrollTextWindow* window() const { return window_; }

 private:
  friend class ScrollTextWindow;
  ScrollTextWindow* window_ = nullptr;
  Paragraph* paragraph_ = nullptr;
};

}  // namespace kestrane
