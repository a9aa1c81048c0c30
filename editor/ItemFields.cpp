/*
 * Copies an item's panel fields into a value, writes such a value back, and tells where two values
 * differ. The three functions list the fields by hand, so a field added to ItemFields has to be
 * added to each of them, or it keeps its default, is not written back, or changes without being
 * reported.
 */
#include "editor/ItemFields.h"

#include "menudata/CMenuItemData.h"

namespace xui::editor {

ItemFields FieldsOf(const CMenuItemData& item) {
    ItemFields fields;
    fields.name = item.name;
    fields.x = item.x;
    fields.y = item.y;
    fields.hAlign = item.hAlign;
    fields.vAlign = item.vAlign;
    fields.picWidth = item.picWidth;
    fields.picHeight = item.picHeight;
    fields.normalPic = item.normalPic;
    fields.hoverPic = item.hoverPic;
    fields.downPic = item.downPic;
    fields.tipText = item.tipText;
    fields.tipPos = item.tipPos;
    return fields;
}

// Overwrites every listed field, changed or not; the item's actions, children and parent stay as
// they are. The item must not be null.
void WriteFields(const ItemFields& fields, CMenuItemData* item) {
    item->name = fields.name;
    item->x = fields.x;
    item->y = fields.y;
    item->hAlign = fields.hAlign;
    item->vAlign = fields.vAlign;
    item->picWidth = fields.picWidth;
    item->picHeight = fields.picHeight;
    item->normalPic = fields.normalPic;
    item->hoverPic = fields.hoverPic;
    item->downPic = fields.downPic;
    item->tipText = fields.tipText;
    item->tipPos = fields.tipPos;
}

// Equal values give 0; values that differ in name and x give kFieldName | kFieldX, which is 1 | 2
// = 3.
ItemFieldSet DifferentFields(const ItemFields& a, const ItemFields& b) {
    ItemFieldSet set = 0;
    const auto mark = [&set](bool differ, ItemField field) {
        if (differ)
            set |= field;
    };
    mark(a.name != b.name, kFieldName);
    mark(a.x != b.x, kFieldX);
    mark(a.y != b.y, kFieldY);
    mark(a.hAlign != b.hAlign, kFieldHAlign);
    mark(a.vAlign != b.vAlign, kFieldVAlign);
    mark(a.picWidth != b.picWidth, kFieldPicWidth);
    mark(a.picHeight != b.picHeight, kFieldPicHeight);
    mark(a.normalPic != b.normalPic, kFieldNormalPic);
    mark(a.hoverPic != b.hoverPic, kFieldHoverPic);
    mark(a.downPic != b.downPic, kFieldDownPic);
    mark(a.tipText != b.tipText, kFieldTipText);
    mark(a.tipPos != b.tipPos, kFieldTipPos);
    return set;
}

}  // namespace xui::editor
