#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "viewer/runner/UiFinder.h"
#include "viewer/services/HostLog.h"

class QAbstractItemView;
class QModelIndex;
class QPoint;
class QWidget;

namespace viewer {

// How a ui line went. kMissing: NAME or PATH names nothing (yet; the runner tries again for a
// moment, as a person waits for a window to come up); kAgain: open popup menus were in the way
// and have been closed, the line runs again once their exec() has returned; kFailed: the line
// cannot be done at all.
struct UiResult {
    enum class Status { kDone, kMissing, kAgain, kFailed };
    Status status = Status::kDone;
    std::string error;
    static UiResult Done() { return {}; }
    static UiResult Missing(std::string why) { return {Status::kMissing, std::move(why)}; }
    static UiResult Again() { return {Status::kAgain, "a popup menu does not close"}; }
    static UiResult Failed(std::string why) { return {Status::kFailed, std::move(why)}; }
};

// Drives windows as a person would: the pointer moves there, the window activates, controls get
// focus, keys and clicks arrive as events. What the program answers (a disabled control, a refused
// change, a window that stays open) is logged as "ui ..." lines; the line still succeeds.
class UiDriver {
public:
    // `settle` lets posted work of the program run after each step.
    UiDriver(UiFinder* finder, HostLog* log, std::function<void()> settle)
        : finder_(finder), log_(log), settle_(std::move(settle)) {}

    UiResult Click(const std::string& name);
    UiResult Set(const std::string& name, const std::string& text);
    UiResult Select(const std::string& name, const std::string& path);
    UiResult RightClick(const std::string& name, const std::string* path);
    // Drags the node or row at PATH to TOPATH (`place`: "before", "after" or "onto") with the
    // left button: the press, moves past the drag distance, the release, as mouse events on the
    // viewport, so the platform's drag and drop carries it to the view's drop.
    UiResult Drag(const std::string& name, const std::string& path, const std::string& toPath,
                  const std::string& place);
    UiResult Key(const std::string& name, uint32_t key);
    UiResult Close(const std::string& name);
    UiResult Dump(const std::string& name);
    // "screen" grabs every visible window where it lies.
    UiResult Grab(const std::string& name, const QString& path);

private:
    UiResult Find(const std::string& name, UiTarget* target) const;
    // Finds NAME for a line that acts on it: a click outside open popup menus closes them first
    // (kAgain), as it does for a person.
    UiResult FindToUse(const std::string& name, UiTarget* target);
    // False (and logged) when a person could not use the control now: its window is behind a
    // modal dialog, or it is disabled.
    bool Usable(const std::string& name, QWidget* control);
    // A click elsewhere closes open popup menus; the window comes to the front and activates.
    void Approach(QWidget* window);
    void ClickEntry(const std::string& name, const UiTarget& target);
    void OpenMenu(QMenu* menu);
    void ClickControl(QWidget* control);
    void ClickIndex(QAbstractItemView* view, const QModelIndex& index, bool right);
    void TypeInto(QWidget* field, const QString& text);
    void LeaveField(QWidget* field);
    UiResult SetField(const std::string& name, QWidget* field, const QString& text);
    // A node by its path (trees) or a row by its number from 1 (lists, tables).
    QModelIndex Locate(QAbstractItemView* view, const QString& path) const;
    void SendKey(QWidget* receiver, uint32_t key);

    UiFinder* finder_;
    HostLog* log_;
    std::function<void()> settle_;
};

// What a field holds now, as `ui set` compares it with what was typed or picked.
QString FieldValue(QWidget* field);

}  // namespace viewer
