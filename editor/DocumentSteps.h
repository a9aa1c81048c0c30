#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QUndoCommand>

#include "editor/ItemFields.h"
#include "menudata/ActionPair.h"

namespace xui {
class CMenuItemData;
}

// The undo steps of the menu document, one class per kind of change; each holds only what its
// change touches. Made by MenuDocument only (editor/MenuDocument.h).
namespace xui::editor {

class MenuDocument;

// What every step shares: the current item it began on, which taking it back selects again,
// and the current item when it was taken back, which doing it again returns to.
class DocumentStep : public QUndoCommand {
public:
    DocumentStep(MenuDocument& document, const QString& text, QUndoCommand* parent);
    // The change itself, forwards or backwards, with the document's signals.
    virtual void Apply(bool forward) = 0;
    // Whether the step changes anything.
    virtual bool Changes() const { return true; }

    void undo() override;
    void redo() override;
    // True for a whole entry, false for a step inside a group.
    bool Entry() const { return entry_; }

protected:
    MenuDocument& document_;

private:
    bool entry_;
    CMenuItemData* before_ = nullptr;
    CMenuItemData* after_ = nullptr;
    // The stack does a step as it is pushed; the document has done it already.
    bool pushed_ = true;
};

// Several steps as one entry (MenuDocument::BeginStep).
class GroupStep : public DocumentStep {
public:
    GroupStep(MenuDocument& document, const QString& text);
    void Apply(bool forward) override;
    bool Changes() const override { return childCount() > 0; }
};

class FieldsStep : public DocumentStep {
public:
    FieldsStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
               CMenuItemData* item, ItemFields after, int merge, int run);
    void Apply(bool forward) override;
    bool Changes() const override { return before_ != after_; }
    int id() const override { return merge_ != 0 ? merge_ : -1; }
    bool mergeWith(const QUndoCommand* other) override;
    // The values a typing step reaches as typing goes on.
    void SetAfter(ItemFields after) { after_ = std::move(after); }
    CMenuItemData* Item() const { return item_; }

private:
    CMenuItemData* item_;
    ItemFields before_;
    ItemFields after_;
    int merge_;
    int run_;
};

class RenameStep : public DocumentStep {
public:
    RenameStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
               std::string before, std::string after);
    void Apply(bool forward) override;

private:
    std::string before_;
    std::string after_;
};

// An item put in (and, taken back, held until done again).
class InsertStep : public DocumentStep {
public:
    InsertStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
               CMenuItemData* parentItem, int row, std::unique_ptr<CMenuItemData> item,
               std::vector<bool> open);
    void Apply(bool forward) override;
    // The item put in, wherever it is now.
    CMenuItemData* Item() const;

private:
    CMenuItemData* parent_;
    int row_;
    std::unique_ptr<CMenuItemData> held_;
    std::vector<bool> open_;
};

// An item taken out with its subtree, held until taken back.
class RemoveStep : public DocumentStep {
public:
    RemoveStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
               CMenuItemData* parentItem, int row);
    void Apply(bool forward) override;

private:
    CMenuItemData* parent_;
    int row_;
    std::unique_ptr<CMenuItemData> held_;
    std::vector<bool> open_;
};

class MoveStep : public DocumentStep {
public:
    MoveStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
             CMenuItemData* fromParent, int fromRow, CMenuItemData* toParent, int toRow);
    void Apply(bool forward) override;

private:
    CMenuItemData* fromParent_;
    int fromRow_;
    CMenuItemData* toParent_;
    int toRow_;
};

class ActionsStep : public DocumentStep {
public:
    ActionsStep(MenuDocument& document, const QString& text, QUndoCommand* parent,
                CMenuItemData* item, std::vector<ActionPair> before, std::vector<ActionPair> after);
    void Apply(bool forward) override;

private:
    CMenuItemData* item_;
    std::vector<ActionPair> before_;
    std::vector<ActionPair> after_;
};

}  // namespace xui::editor
