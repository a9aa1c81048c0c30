/*
 * Builds the table of types that take parameters and applies the text rules used on OK. The dialog
 * looks its type up in the table, passes the typed text through ConfirmedParameter, and then
 * refuses it or asks about it with the checks further down. The functions share no state here: the
 * caller keeps the table and passes it in.
 */
#include "editor/ActionParameterTypes.h"

#include <algorithm>

#include "actions/BuiltInTypes.h"
#include "core/FileFunctions.h"
#include "core/Settings.h"
#include "platform/Text.h"

namespace xui {
namespace {
constexpr const char* kViewpointPrompt = "在此输入: 视点名称";
constexpr const char* kLayerPrompt = "在此输入: 图层名称,可输入多个,以逗号分隔";
constexpr const char* kFlashPrompt =
    "在此输入: 闪烁周期(秒),持续时间(秒),模型全路径名,可输入多个路径,以逗号分隔.例如:1,10,"
    "场景.道路,场景.建筑";
constexpr const char* kPropertyPrompt = "在此输入: 具有关联属性的模型全路径名";
constexpr const char* kViewpointMissing = "请输入视点名称!";
constexpr const char* kLayerMissing = "请输入图层名称!";
constexpr const char* kFlashMissing = "请输入闪烁周期、持续时间和模型全路径名!";
constexpr const char* kPropertyMissing = "请输入模型全路径名!";
}  // namespace

std::vector<ActionParameterType> BuiltInParameterTypes() {
    using enum ParameterForm;
    using enum SceneNameKind;
    BuiltInActionTypes& types = BuiltInTypes();
    return {
        {types.viewPoint.GetDisplayName(), kText, kViewpointPrompt, kViewpointMissing, kViewpoint},
        {types.layerSwitch.GetDisplayName(), kText, kLayerPrompt, kLayerMissing, kLayers},
        {types.openLayers.GetDisplayName(), kText, kLayerPrompt, kLayerMissing, kLayers},
        {types.closeLayers.GetDisplayName(), kText, kLayerPrompt, kLayerMissing, kLayers},
        {types.pipeClasses.GetDisplayName(), kPipeClasses, {}, {}, kNone},
        {types.labelSwitch.GetDisplayName(), kLabelOptions, {}, {}, kNone},
        {types.flyThrough.GetDisplayName(), kFlyThroughPaths, {}, {}, kNone},
        {types.flash.GetDisplayName(), kText, kFlashPrompt, kFlashMissing, kNone},
        {types.openProperty.GetDisplayName(), kText, kPropertyPrompt, kPropertyMissing, kNone},
    };
}

const ActionParameterType* FindParameterType(const std::vector<ActionParameterType>& types,
                                             std::string_view displayName) {
    for (const ActionParameterType& type : types) {
        if (type.displayName == displayName)
            return &type;
    }
    // A match points into `types`, so it is valid only while that vector lives unchanged.
    return nullptr;
}

std::vector<std::string> PipeClassNames() {
    // ReadSetting is given no file name, so the settings file has to be chosen first.
    SetSettingsFile(kPluginSettingsFile);
    return SplitText(',', ReadSetting(kPipeClassSection, kPipeClassKey, kDefaultPipeClasses, true));
}

std::string ConfirmedParameter(std::string_view text, std::string_view prompt) {
    std::string parameter = platform::Trim(text);
    // The text is trimmed before the comparison, so a prompt with blanks typed around it still
    // counts as no parameter.
    if (!prompt.empty() && parameter == prompt)
        parameter.clear();
    return parameter;
}

std::vector<std::string> UnknownSceneNames(SceneNameKind kind, std::string_view parameter,
                                           const std::vector<std::string>& known) {
    std::vector<std::string> names;
    // A viewpoint is not split: "A,B" is looked up as one name.
    if (kind == SceneNameKind::kViewpoint)
        names.emplace_back(parameter);
    else if (kind == SceneNameKind::kLayers)
        names = SplitText(',', parameter);
    std::vector<std::string> unknown;
    for (const std::string& name : names) {
        const std::string plain = platform::Trim(name);
        // Empty pieces are skipped and a repeated unknown name is listed once: with only "A"
        // known, the layers "A, B,B" give just "B". Case matters in the comparison.
        if (!plain.empty() && std::find(known.begin(), known.end(), plain) == known.end() &&
            std::find(unknown.begin(), unknown.end(), plain) == unknown.end())
            unknown.push_back(plain);
    }
    return unknown;
}

std::string UnknownSceneNamesQuestion(SceneNameKind kind, const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    const char* what = kind == SceneNameKind::kLayers ? "图层" : "视点";
    return std::string("场景中没有") + what + "\"" + joined + "\",仍然使用?";
}

bool ParameterBreaksActionList(std::string_view parameter) {
    // Commas pass, because layer lists need them: "a,b" is accepted, "a;b" is not.
    return parameter.find_first_of(";\r\n") != std::string_view::npos;
}

}  // namespace xui
