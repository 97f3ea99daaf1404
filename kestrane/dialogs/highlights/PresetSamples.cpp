/*
 * Supplies the texts of the preset tab and builds its sample lines as markup. sampleRuns() chooses
 * the words of a sample and labels each run with the role it plays; presetSampleLines() then turns
 * the role into colours and wraps the runs in a paragraph. The same item number indexes the row
 * table, the descriptions and the samples, so a change of order in one must be made in all three.
 */
#include "kestrane/dialogs/highlights/PresetSamples.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

// A row's position is its item number. "Links:" has to stay at 6 and "Selected Link:" at 7, the
// values of kLinkPreset and kSelectedLinkPreset. The id is what the dialog looks up in its stored
// presets.
const std::array<PresetRow, kPresetCount> kPresetRows = {{
    {"Room Name:", "roomName", "presetRoomName", "ArrowRoomName"},
    {"Creatures:", "bold", "presetBold", "ArrowCreatures"},
    {"Speech:", "speech", "presetSpeech", "ArrowSpeech"},
    {"Whispers:", "whisper", "presetWhisper", "ArrowWhispers"},
    {"Thoughts:", "thought", "presetThought", "ArrowThoughts"},
    {"Watching:", "watching", "presetWatching", "ArrowWatching"},
    {"Links:", "link", "presetLink", "ArrowLinks"},
    {"Selected Link:", "selectedLink", "presetSelectedLink", "ArrowSelectedLinks"},
    {"Echoed Commands:", "command", "presetCommand", "ArrowCommands"},
}};

// An item outside 0 to 8 gives an empty description.
std::string presetDescription(int item, bool secondGame) {
  switch (item) {
    case 0:
      return "The name of the room you are currently in.";
    case 1:
      return "Creatures and non-player characters.";
    case 2:
      return "Things people say.";
    case 3:
      return "Things people whisper to you or your group.";
    case 4:
      return std::string("Thoughts you hear when wearing ") +
             (secondGame ? "a thoughtlink charm." : "a tidestone pendant.");
    case 5:
      return std::string("Things you see in other rooms via ") +
             (secondGame ? "lookout towers, seeing stones, etc." : "spyglasses, scrying pools, etc.");
    case 6:
      return "Words you can click.";
    case 7:
      return "A link which has just been clicked.";
    case 8:
      return "The echoed text of your commands.";
    default:
      return {};
  }
}

namespace {

// One run of a sample line: plain text in the default colours, the preset's text, or a link in
// the colours given.
enum class RunKind { Plain, Shown, Link, OtherLink };

// Holds only a pointer, so the text must outlive the run; the string literals below do.
struct Run {
  RunKind kind;
  const char* text;
};

// The colours are escaped here but inner is inserted as it stands, because it may itself be
// markup, as it is for links. Callers with plain text must escape it first.
std::string span(const SampleColors& colors, const std::string& inner) {
  return "<span color='" + TeskDomNode::escape(colors.foreground) + "' bgcolor='" +
         TeskDomNode::escape(colors.background) + "'>" + inner + "</span>";
}

// Escapes the text itself, so callers pass it raw. The underline colour travels on the inner
// element, the other two on the span around it.
std::string linkRun(const SampleColors& colors, const char* text) {
  return span(colors, "<a sample='' underline='" + TeskDomNode::escape(colors.underline) + "'>" +
                          TeskDomNode::escape(text) + "</a>");
}

// The outer vector holds paragraphs, the inner ones the runs of each. The room name and the echoed
// commands give two paragraphs, the other presets one, and an unknown item none.
std::vector<std::vector<Run>> sampleRuns(int item, bool secondGame) {
  using R = RunKind;
  switch (item) {
    case 0:
      return {{{R::Shown, secondGame ? "[Greywatch, Lantern Row]" : "[Saltmere, Harbour Road]"}},
              {{R::Plain, "Gulls wheel over the wet cobbles."}}};
    case 1:
      return {{{R::Plain, "You also see "},
               {R::Shown, secondGame ? "a marsh wisp" : "a grey gull"},
               {R::Plain, " and "},
               {R::Shown, "a dock rat"},
               {R::Plain, "."}}};
    case 2:
      return {{{R::Plain, "Mira says, "}, {R::Shown, "\"The tide turns at dusk.\""}}};
    case 3:
      return {{{R::Plain, "Tobin whispers, "}, {R::Shown, "\"Meet me by the nets.\""}}};
    case 4:
      return {{{R::Shown, secondGame ? "[Charm] Ansel thinks, \"Anyone heading north?\""
                                     : "[Pendant] Ansel thinks, \"Anyone heading north?\""}}};
    case 5:
      return {{{R::Shown, secondGame ? "From the tower you see a rider on the ridge."
                                     : "Through the spyglass you see a sailor hauling rope."}}};
    case 6:
      return {{{R::Plain, "You see "},
               {R::Link, "a brass lantern"},
               {R::Plain, " and "},
               {R::Link, "a coil of rope"},
               {R::Plain, "."}}};
    // The first link takes the selected link's colours and the second the ordinary link's, so the
    // two can be compared side by side.
    case 7:
      return {{{R::Plain, "You see "},
               {R::Link, "a brass lantern"},
               {R::Plain, " and "},
               {R::OtherLink, "a coil of rope"},
               {R::Plain, "."}}};
    case 8:
      return {{{R::Plain, ">"}, {R::Shown, "look at the lantern"}}, {{R::Plain, ">"}, {R::Shown, "get rope"}}};
    default:
      return {};
  }
}

}  // namespace

std::vector<std::string> presetSampleLines(int item, const SampleColors& preset, const SampleColors& link,
                                           const SampleColors& defaults, bool secondGame) {
  std::vector<std::string> lines;
  for (const std::vector<Run>& runs : sampleRuns(item, secondGame)) {
    // For an entire-line preset the paragraph carries the background too, so the colour is not
    // limited to the preset's runs. Each run still names its own background, and plain ones keep
    // the default.
    std::string line = preset.entireLine ? "<p bgcolor='" + TeskDomNode::escape(preset.background) + "'>" : "<p>";
    for (const Run& run : runs) {
      switch (run.kind) {
        case RunKind::Plain:
          line += span(defaults, TeskDomNode::escape(run.text));
          break;
        case RunKind::Shown:
          line += span(preset, TeskDomNode::escape(run.text));
          break;
        case RunKind::Link:
          line += linkRun(preset, run.text);
          break;
        case RunKind::OtherLink:
          line += linkRun(link, run.text);
          break;
      }
    }
    lines.push_back(line + "</p>");
  }
  return lines;
}

}  // namespace kestrane
