#include "menudata/MenuXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/CodePage.h"
#include "platform/SlotIndex.h"
#include "platform/Text.h"

namespace xui {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLPrinter;

constexpr const char* kDeclaration = "xml version=\"1.0\" encoding=\"ANSI\" standalone=\"yes\"";

// Words of the alignment and tooltip side values.
constexpr const char* kLeft = "左";
constexpr const char* kCentre = "中";
constexpr const char* kRight = "右";
constexpr const char* kTop = "上";
constexpr const char* kBottom = "下";

// Element depth of an item's field elements relative to its "MenuItem" element, and of the
// "Action" elements below "Actions".
constexpr int kFieldDepth = 1;
constexpr int kActionDepth = 2;
// "VexaMenu" > "MenuItems" > "MenuItem": the written root item's element depth.
constexpr int kRootItemDepth = 3;

// --- writing ---

const char* HorizontalWord(int32_t value) {
    return value == kAlignCentre ? kCentre : value == kAlignRight ? kRight : kLeft;
}

const char* VerticalWord(int32_t value) {
    return value == kAlignMiddle ? kCentre : value == kAlignBottom ? kBottom : kTop;
}

const char* TipWord(int32_t value) {
    switch (value) {
        case kTipLeft:
            return kLeft;
        case kTipAbove:
            return kTop;
        case kTipBelow:
            return kBottom;
        default:
            return kRight;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The printer of menu documents. A reader turns every carriage return of a text into a line
// feed, so texts holding one are written with it as a character reference, which reads back as
// itself.
class MenuPrinter : public XMLPrinter {
public:
    void PushTextKeepingReturns(std::string_view text) {
        size_t start = 0;
        for (size_t ret = text.find('\r');; ret = text.find('\r', start)) {
            const size_t end = ret == std::string_view::npos ? text.size() : ret;
            // An empty piece still opens the element's text, so the reference lands inside it.
            PushText(std::string(text.substr(start, end - start)).c_str());
            if (ret == std::string_view::npos)
                break;
            Write("&#xD;");
            start = ret + 1;
        }
    }
};

void PushField(MenuPrinter& printer, const char* element, std::string_view text) {
    printer.OpenElement(element);
    if (text.find('\r') != std::string_view::npos) {
        // Not blanks only to the parser either: the reference is no blank.
        printer.PushTextKeepingReturns(text);
    } else if (!text.empty()) {
        // A text of blanks only would be dropped by the parser as formatting; a CDATA section
        // keeps it.
        const bool blanksOnly = std::all_of(text.begin(), text.end(), IsBlank);
        printer.PushText(std::string(text).c_str(), blanksOnly);
    }
    printer.CloseElement();
}

void PushNumber(MenuPrinter& printer, const char* element, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    PushField(printer, element, text);
}

void PushItem(MenuPrinter& printer, const CMenuItemData& item) {
    printer.OpenElement("MenuItem");
    PushNumber(printer, "ID", item.id);
    PushNumber(printer, "OutlineLevel", item.level);
    PushField(printer, "Name", item.name);
    char location[32];
    std::snprintf(location, sizeof location, "%d,%d", item.x, item.y);
    PushField(printer, "Location", location);
    PushField(printer, "AlignmentMode",
              std::string(HorizontalWord(item.hAlign)) + "," + VerticalWord(item.vAlign));
    PushNumber(printer, "DefaultPicWidth", item.picWidth);
    PushField(printer, "NormalPicPath", item.normalPic);
    PushField(printer, "HoverPicPath", item.hoverPic);
    PushField(printer, "DownPicPath", item.downPic);
    PushField(printer, "TextTip", item.tipText);
    PushField(printer, "TextTipPos", TipWord(item.tipPos));
    if (!item.actions.empty()) {
        printer.OpenElement("Actions");
        for (const ActionPair& action : item.actions) {
            PushField(printer, "Action", action.type + "," + action.parameter);
        }
        printer.CloseElement();
    }
    const bool hasChildren = std::any_of(item.children.begin(), item.children.end(),
                                         [](const auto& child) { return child != nullptr; });
    if (hasChildren) {
        printer.OpenElement("MenuItems");
        for (const auto& child : item.children) {
            if (child)
                PushItem(printer, *child);
        }
        printer.CloseElement();
    }
    printer.CloseElement();
}

// The deepest element the item's document part reaches, the item's element being at `depth`.
int DeepestElement(const CMenuItemData& item, int depth) {
    int deepest = depth + (item.actions.empty() ? kFieldDepth : kActionDepth);
    for (const auto& child : item.children) {
        // A child's "MenuItem" lies below this item's "MenuItems".
        if (child)
            deepest = std::max(deepest, DeepestElement(*child, depth + 2));
        // Stop early: nothing deeper matters once the limit is passed.
        if (deepest > MaxDocumentDepth())
            break;
    }
    return deepest;
}

// The item's level: how many parents lie above it.
int LevelOf(const CMenuItemData& item) {
    int level = 0;
    for (const CMenuItemData* above = item.parent; above != nullptr; above = above->parent)
        ++level;
    return level;
}

// How many levels lie below `item` (0 without children), counting no further than `limit`.
int HeightBelow(const CMenuItemData& item, int limit) {
    int height = 0;
    for (const auto& child : item.children) {
        if (child && height < limit)
            height = std::max(height, 1 + HeightBelow(*child, limit - 1));
    }
    return height;
}

// --- reading ---

// The value of an element: its text, empty when it is missing, empty or starts with other content.
// A character reference can name a code point UTF-8 cannot hold; such text comes out repaired,
// so that everything read also writes and reads back the same.
std::string ValueOf(const XMLElement* parent, const char* name) {
    const XMLElement* element = parent->FirstChildElement(name);
    if (element == nullptr)
        return {};
    const char* text = element->GetText();
    return text != nullptr ? platform::SanitizeUtf8(text) : std::string();
}

int32_t NumberOf(const XMLElement* parent, const char* name) {
    return platform::ParseInt(ValueOf(parent, name));
}

// Splits at the first ","; false when there is none.
bool SplitFirstComma(std::string_view text, std::string_view* head, std::string_view* tail) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    *head = text.substr(0, comma);
    *tail = text.substr(comma + 1);
    return true;
}

int32_t HorizontalValue(std::string_view word) {
    if (word == kCentre)
        return kAlignCentre;
    if (word == kRight)
        return kAlignRight;
    return kAlignLeft;
}

int32_t VerticalValue(std::string_view word) {
    if (word == kCentre)
        return kAlignMiddle;
    if (word == kBottom)
        return kAlignBottom;
    return kAlignTop;
}

int32_t TipValue(std::string_view word) {
    if (word == kLeft)
        return kTipLeft;
    if (word == kTop)
        return kTipAbove;
    if (word == kBottom)
        return kTipBelow;
    return kTipRight;
}

// The pairs of an action list, held by their place in it: a set of them costs no copy of any
// pair's texts, nor a node for each.
class HeldPairs {
public:
    HeldPairs(const std::vector<ActionPair>* list, size_t count) : list_(list) {
        index_.Reserve(count, [&](size_t place) { return Hash(place); });
    }
    // Holds the pair at `place` of the list; false when an equal pair is held already.
    bool Hold(size_t place) {
        index_.Reserve(place + 1, [&](size_t held) { return Hash(held); });
        const ActionPair& pair = (*list_)[place];
        const size_t hash = Hash(place);
        const size_t at = index_.Find(hash, [&](size_t held) {
            return (*list_)[held].type == pair.type && (*list_)[held].parameter == pair.parameter;
        });
        if (index_.Holds(at))
            return false;
        index_.Put(at, hash, place);
        return true;
    }

private:
    size_t Hash(size_t place) const {
        const ActionPair& pair = (*list_)[place];
        const size_t type = std::hash<std::string>{}(pair.type);
        return type ^ (std::hash<std::string>{}(pair.parameter) + 0x9e3779b97f4a7c15u +
                       (type << 6) + (type >> 2));
    }

    const std::vector<ActionPair>* list_;
    platform::SlotIndex index_;
};

// The item's own values; its children follow in ReadChildren.
void ReadFields(const XMLElement* element, CMenuItemData* item) {
    item->id = NumberOf(element, "ID");
    item->level = NumberOf(element, "OutlineLevel");
    item->name = ValueOf(element, "Name");
    std::string_view head;
    std::string_view tail;
    const std::string location = ValueOf(element, "Location");
    if (SplitFirstComma(location, &head, &tail)) {
        item->x = platform::ParseInt(head);
        item->y = platform::ParseInt(tail);
    } else {
        item->x = item->y = 0;
    }
    const std::string alignment = ValueOf(element, "AlignmentMode");
    if (SplitFirstComma(alignment, &head, &tail)) {
        item->hAlign = HorizontalValue(head);
        item->vAlign = VerticalValue(tail);
    } else {
        item->hAlign = kAlignLeft;
        item->vAlign = kAlignTop;
    }
    item->picWidth = NumberOf(element, "DefaultPicWidth");
    item->normalPic = ValueOf(element, "NormalPicPath");
    item->hoverPic = ValueOf(element, "HoverPicPath");
    item->downPic = ValueOf(element, "DownPicPath");
    item->tipText = ValueOf(element, "TextTip");
    item->tipPos = TipValue(ValueOf(element, "TextTipPos"));

    if (const XMLElement* actions = element->FirstChildElement("Actions")) {
        // The pairs held so far, so that a long list reads in linear time: AddAction's own
        // search of the list for every pair would make a file of many actions stall the reader.
        // Both are made at their size at once: rehashing the set and moving the list as they
        // grew made a long list cost more than its length.
        size_t count = item->actions.size();
        for (const XMLElement* action = actions->FirstChildElement("Action"); action != nullptr;
             action = action->NextSiblingElement("Action"))
            ++count;
        item->actions.reserve(count);
        HeldPairs held(&item->actions, count);
        for (size_t i = 0; i < item->actions.size(); ++i)
            held.Hold(i);
        std::string repaired;
        for (const XMLElement* action = actions->FirstChildElement("Action"); action != nullptr;
             action = action->NextSiblingElement("Action")) {
            const char* raw = action->GetText();
            if (raw == nullptr)
                continue;
            // Read where it lies unless it needs repair.
            std::string_view text = raw;
            if (!platform::IsValidUtf8(text)) {
                repaired = platform::SanitizeUtf8(text);
                text = repaired;
            }
            // As AddAction: pairs with an empty text and repeated pairs are dropped.
            if (SplitFirstComma(text, &head, &tail) && !head.empty() && !tail.empty()) {
                item->actions.push_back({std::string(head), std::string(tail)});
                if (!held.Hold(item->actions.size() - 1))
                    item->actions.pop_back();
            }
        }
    }
}

void ReadChildren(const XMLElement* element, CMenuItemData* item) {
    const XMLElement* children = element->FirstChildElement("MenuItems");
    if (children == nullptr)
        return;
    for (const XMLElement* child = children->FirstChildElement("MenuItem"); child != nullptr;
         child = child->NextSiblingElement("MenuItem")) {
        auto fresh = std::make_unique<CMenuItemData>();
        CMenuItemData* raw = fresh.get();
        ReadFields(child, raw);
        // AddChild replaces the number and level read with a new number and the level below
        // the parent; the grandchildren follow only then, so their levels follow the tree
        // whatever levels the file holds.
        item->AddChild(std::move(fresh));
        ReadChildren(child, raw);
    }
}

// The version check of the document's first element; empty when it passes.
const char* CheckVersion(const XMLElement* top) {
    if (top == nullptr)
        return kErrNotMenuFile;
    const XMLElement* version = top->FirstChildElement("Version");
    if (version == nullptr)
        return kErrUnknownVersion;
    const char* text = version->GetText();
    const int32_t number = platform::ParseInt(text != nullptr ? text : "");
    if (number > kMenuFormatVersion)
        return kErrNewerVersion;
    if (number < kMenuFormatVersion)
        return kErrUnknownVersion;
    const XMLElement* items = top->FirstChildElement("MenuItems");
    const XMLElement* item = items != nullptr ? items->FirstChildElement("MenuItem") : nullptr;
    if (item == nullptr || item->FirstChildElement("Name") == nullptr)
        return kErrNoMenuData;
    return nullptr;
}

}  // namespace

int MaxDocumentDepth() {
    // tinyxml2 counts the document and refuses the level it reaches its maximum at.
    return TINYXML2_MAX_ELEMENT_DEPTH - 2;
}

bool FitsDocumentDepth(const CMenuItemData& item) {
    return DeepestElement(item, kRootItemDepth) <= MaxDocumentDepth();
}

int MaxMenuLevel() {
    // The deepest element of an item at level L is its "Action", at kRootItemDepth + 2 L +
    // kActionDepth.
    return (MaxDocumentDepth() - kRootItemDepth - kActionDepth) / 2;
}

bool CanHoldActions(const CMenuItemData& item) {
    return LevelOf(item) <= MaxMenuLevel();
}

bool CanAddLevelBelow(const CMenuItemData& item) {
    return LevelOf(item) + 1 <= MaxMenuLevel();
}

bool FitsBelow(const CMenuItemData& parent, const CMenuItemData& subtree) {
    const int room = MaxMenuLevel() - LevelOf(parent) - 1;
    return room >= 0 && HeightBelow(subtree, room + 1) <= room;
}

bool WriteXml(std::string* out, CMenuData& menu, const CMenuItemData* item) {
    if (item == nullptr)
        return false;
    if (!FitsDocumentDepth(*item)) {
        menu.errorText = kErrTooDeep;
        return false;
    }
    MenuPrinter printer;
    printer.PushDeclaration(kDeclaration);
    printer.OpenElement("VexaMenu");
    PushNumber(printer, "Version", kMenuFormatVersion);
    printer.OpenElement("MenuItems");
    PushItem(printer, *item);
    printer.CloseElement();
    printer.CloseElement();
    // The printed text is UTF-8 with markup escaped; a character GBK cannot hold becomes a
    // character reference here, after escaping, which is valid because every non-ASCII
    // character of the document lies in a text.
    const std::string_view printed(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
    out->clear();
    platform::Utf8ToGbk(printed, out, platform::XmlCharReference);
    return true;
}

namespace {

// --- reading a large document in pieces ---
//
// The parser's document of a menu file costs about twice the file per item it holds, and the
// items are made while it lives: a file of 100,000 items would hold both whole. A large file
// is therefore read in pieces of about kPieceBytes: the document without the root item's
// children, then runs of those children, each parsed on its own and made into items before
// the next; a child larger than a piece is read the same way, its fields first, then runs of
// its own children. The pieces are cut where the document's structure says, at the edges of
// elements, so together they are the document: each is parsed and checked by the parser, and
// any piece it refuses (or a document this scanner does not follow) sends the whole document
// through the parser at once, which refuses it as it always did.

constexpr size_t kPieceBytes = size_t{256} << 10;
// Documents up to this size are parsed whole.
constexpr size_t kWholeBytes = size_t{1} << 20;

// One element of the text: its start tag begins at `begin`, its content lies from `open` to
// `close` (the start of its end tag), and it ends at `end`; a self-closed element has
// open == close == end.
struct Span {
    size_t begin = 0;
    size_t open = 0;
    size_t close = 0;
    size_t end = 0;
    std::string_view name;
};

// The markup item at text[at] ('<'): its kind, the element name of a tag and where it ends.
enum class Markup { kStart, kEnd, kEmpty, kOther, kBad };
Markup ReadMarkup(std::string_view text, size_t at, size_t* after, std::string_view* name) {
    auto skipTo = [&](std::string_view closing) {
        const size_t found = text.find(closing, at);
        if (found == std::string_view::npos)
            return Markup::kBad;
        *after = found + closing.size();
        return Markup::kOther;
    };
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--"))
        return skipTo("-->");
    if (rest.starts_with("<![CDATA["))
        return skipTo("]]>");
    if (rest.starts_with("<?"))
        return skipTo("?>");
    if (rest.starts_with("<!"))
        return skipTo(">");
    const bool closing = rest.starts_with("</");
    size_t i = at + (closing ? 2 : 1);
    const size_t nameStart = i;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    if (i == nameStart || i >= text.size())
        return Markup::kBad;
    *name = text.substr(nameStart, i - nameStart);
    // Attribute values may hold '>' and '/': they are skipped whole.
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *after = i + 1;
            if (closing)
                return Markup::kEnd;
            return text[i - 1] == '/' ? Markup::kEmpty : Markup::kStart;
        }
    }
    return Markup::kBad;
}

// The scanner of one decoded document.
class Pieces {
public:
    explicit Pieces(std::string_view text) : text_(text) {}

    // The next child element of the content from `*at` to `limit`; false at the content's end
    // (`*at` then `limit`) or when the text is not what the scanner follows (`bad_`).
    bool NextChild(size_t* at, size_t limit, Span* child) {
        while (*at < limit) {
            const size_t lt = text_.find('<', *at);
            if (lt == std::string_view::npos || lt >= limit) {
                *at = limit;
                return false;
            }
            size_t after = 0;
            std::string_view name;
            switch (ReadMarkup(text_, lt, &after, &name)) {
                case Markup::kOther:
                    *at = after;
                    continue;
                case Markup::kEmpty:
                    *child = {lt, after, after, after, name};
                    *at = after;
                    return true;
                case Markup::kStart:
                    child->begin = lt;
                    child->open = after;
                    child->name = name;
                    if (!FindClose(child))
                        return Bad();
                    *at = child->end;
                    return true;
                case Markup::kEnd:
                case Markup::kBad:
                    return Bad();
            }
        }
        return false;
    }
    // The first child element named `name` of the content of `parent`.
    bool FirstChild(const Span& parent, std::string_view name, Span* child) {
        size_t at = parent.open;
        while (NextChild(&at, parent.close, child)) {
            if (child->name == name)
                return true;
        }
        return false;
    }
    // The deepest element nesting of the whole text (the top element at 1); false when the
    // scanner does not follow it.
    bool Depth(int* deepest) {
        int depth = 0;
        *deepest = 0;
        for (size_t at = 0; (at = text_.find('<', at)) != std::string_view::npos;) {
            size_t after = 0;
            std::string_view name;
            switch (ReadMarkup(text_, at, &after, &name)) {
                case Markup::kStart:
                    *deepest = std::max(*deepest, ++depth);
                    break;
                case Markup::kEnd:
                    if (--depth < 0)
                        return false;
                    break;
                case Markup::kEmpty:
                    *deepest = std::max(*deepest, depth + 1);
                    break;
                case Markup::kOther:
                    break;
                case Markup::kBad:
                    return false;
            }
            at = after;
        }
        return depth == 0;
    }
    bool bad() const { return bad_; }
    std::string_view Text(size_t from, size_t to) const { return text_.substr(from, to - from); }

private:
    // Finds the end tag of `span`, whose start tag ends at span->open.
    bool FindClose(Span* span) {
        int depth = 1;
        for (size_t at = span->open; (at = text_.find('<', at)) != std::string_view::npos;) {
            size_t after = 0;
            std::string_view name;
            switch (ReadMarkup(text_, at, &after, &name)) {
                case Markup::kStart:
                    ++depth;
                    break;
                case Markup::kEnd:
                    if (--depth == 0) {
                        if (name != span->name)
                            return false;
                        span->close = at;
                        span->end = after;
                        return true;
                    }
                    break;
                case Markup::kEmpty:
                case Markup::kOther:
                    break;
                case Markup::kBad:
                    return false;
            }
            at = after;
        }
        return false;
    }
    bool Bad() {
        bad_ = true;
        return false;
    }

    std::string_view text_;
    bool bad_ = false;
};

bool ParsePiece(XMLDocument* document, std::string_view piece) {
    return document->Parse(piece.data(), piece.size()) == tinyxml2::XML_SUCCESS;
}

// Reads the children content of `children` (a "MenuItems" element) into `item`: runs of about
// kPieceBytes parsed as one "MenuItems" each, a larger "MenuItem" read on its own.
bool ReadChildPieces(Pieces& pieces, const Span& children, CMenuItemData* item);

bool ReadChildPieces(Pieces& pieces, const Span& children, CMenuItemData* item) {
    size_t runStart = children.open;
    auto readRun = [&](size_t runEnd) {
        if (runEnd == runStart)
            return true;
        std::string text = "<MenuItems>";
        text += pieces.Text(runStart, runEnd);
        text += "</MenuItems>";
        XMLDocument document;
        if (!ParsePiece(&document, text))
            return false;
        // As ReadChildren does, for this run of the children.
        const XMLElement* run = document.FirstChildElement();
        for (const XMLElement* child = run->FirstChildElement("MenuItem"); child != nullptr;
             child = child->NextSiblingElement("MenuItem")) {
            auto fresh = std::make_unique<CMenuItemData>();
            CMenuItemData* raw = fresh.get();
            ReadFields(child, raw);
            item->AddChild(std::move(fresh));
            ReadChildren(child, raw);
        }
        runStart = runEnd;
        return true;
    };
    Span child;
    for (size_t at = children.open; pieces.NextChild(&at, children.close, &child);) {
        if (child.end - child.begin > kPieceBytes && child.name == "MenuItem") {
            if (!readRun(child.begin))
                return false;
            auto fresh = std::make_unique<CMenuItemData>();
            CMenuItemData* raw = fresh.get();
            // Its fields first, so that AddChild gives it its number before its children.
            Span children;
            const bool hasChildren = pieces.FirstChild(child, "MenuItems", &children);
            std::string skeleton(pieces.Text(child.begin, hasChildren ? children.open : child.end));
            if (hasChildren)
                skeleton += pieces.Text(children.close, child.end);
            XMLDocument document;
            if (pieces.bad() || !ParsePiece(&document, skeleton) ||
                document.FirstChildElement() == nullptr)
                return false;
            ReadFields(document.FirstChildElement(), raw);
            item->AddChild(std::move(fresh));
            if (hasChildren && !ReadChildPieces(pieces, children, raw))
                return false;
            runStart = child.end;
        } else if (child.end - runStart > kPieceBytes) {
            if (!readRun(child.end))
                return false;
        }
    }
    return !pieces.bad() && readRun(children.close);
}

// ReadXml of a large decoded document in pieces; false (the root cleared) when it is not read
// that way, so the whole document is parsed as one.
bool ReadInPieces(std::string_view text, CMenuData& menu, CMenuItemData* root) {
    // Only the root item's children are read in pieces. A document with one "<MenuItems" (the
    // top element's) has none, however large its items' fields are: it goes to the parser
    // without the scans below, which would each pass over the whole text for nothing.
    constexpr std::string_view kList = "<MenuItems";
    const size_t firstList = text.find(kList);
    if (firstList == std::string_view::npos ||
        text.find(kList, firstList + kList.size()) == std::string_view::npos)
        return false;
    Pieces pieces(text);
    int deepest = 0;
    // Nesting near the parser's limit is for the parser to judge, on the whole document.
    if (!pieces.Depth(&deepest) || deepest >= MaxDocumentDepth() - 2)
        return false;
    Span document{0, 0, text.size(), text.size(), {}};
    Span top;
    Span items;
    Span rootItem;
    Span children;
    if (!pieces.NextChild(&document.open, document.close, &top) ||
        !pieces.FirstChild(top, "MenuItems", &items) ||
        !pieces.FirstChild(items, "MenuItem", &rootItem) ||
        !pieces.FirstChild(rootItem, "MenuItems", &children) || pieces.bad())
        return false;
    // The document without the root item's children: the version and the root's fields.
    std::string skeleton(pieces.Text(0, children.open));
    skeleton += pieces.Text(children.close, text.size());
    {
        XMLDocument outline;
        if (!ParsePiece(&outline, skeleton))
            return false;
        const XMLElement* first = outline.FirstChildElement();
        if (CheckVersion(first) != nullptr)
            return false;
        ReadFields(first->FirstChildElement("MenuItems")->FirstChildElement("MenuItem"), root);
    }
    std::string().swap(skeleton);
    if (!ReadChildPieces(pieces, children, root)) {
        root->Clear();
        return false;
    }
    menu.errorText.clear();
    return true;
}

// ReadXml of the decoded text parsed whole; the text is freed as soon as the parser has its own
// copy.
bool ReadParsed(std::string text, CMenuData& menu, CMenuItemData* root) {
    XMLDocument document;
    const bool parsed = document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
    std::string().swap(text);
    if (!parsed) {
        menu.errorText = kErrParseFailed;
        return false;
    }
    const XMLElement* top = document.FirstChildElement();
    if (const char* failure = CheckVersion(top)) {
        menu.errorText = failure;
        return false;
    }
    menu.errorText.clear();
    const XMLElement* items = top->FirstChildElement("MenuItems");
    const XMLElement* item = items != nullptr ? items->FirstChildElement("MenuItem") : nullptr;
    if (item == nullptr) {
        menu.errorText = kErrBadMenuData;
        return false;
    }
    ReadFields(item, root);
    ReadChildren(item, root);
    return true;
}

// ReadXml of the decoded text: in pieces when it is large, else (or when the pieces do not
// serve) whole.
bool ReadDecoded(std::string text, CMenuData& menu, CMenuItemData* root) {
    if (text.size() > kWholeBytes && ReadInPieces(text, menu, root))
        return true;
    return ReadParsed(std::move(text), menu, root);
}

bool CheckStart(std::string_view bytes, CMenuData& menu, CMenuItemData* root) {
    if (root == nullptr)
        return false;
    if (bytes.empty()) {
        menu.errorText = kErrReadFailed;
        return false;
    }
    return true;
}

}  // namespace

bool ReadXml(std::string_view bytes, CMenuData& menu, CMenuItemData* root) {
    if (!CheckStart(bytes, menu, root))
        return false;
    return ReadDecoded(platform::DecodeLegacy(bytes.substr(0, bytes.find('\0'))), menu, root);
}

bool ReadXmlWhole(std::string_view bytes, CMenuData& menu, CMenuItemData* root) {
    if (!CheckStart(bytes, menu, root))
        return false;
    return ReadParsed(platform::DecodeLegacy(bytes.substr(0, bytes.find('\0'))), menu, root);
}

bool ReadXmlTaking(std::string bytes, CMenuData& menu, CMenuItemData* root) {
    if (!CheckStart(bytes, menu, root))
        return false;
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    std::string text = platform::DecodeLegacy(bytes);
    // A large menu file is held three times over while it is read (its bytes, their text, the
    // parser's copy) unless each goes once the next is made.
    std::string().swap(bytes);
    return ReadDecoded(std::move(text), menu, root);
}

}  // namespace xui
