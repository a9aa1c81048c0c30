#include "editor/ActionParameterTypes.h"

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
}  // namespace

std::vector<ActionParameterType> BuiltInParameterTypes() {
    using enum ParameterForm;
    BuiltInActionTypes& types = BuiltInTypes();
    return {
        {types.viewPoint.GetDisplayName(), kText, kViewpointPrompt},
        {types.layerSwitch.GetDisplayName(), kText, kLayerPrompt},
        {types.openLayers.GetDisplayName(), kText, kLayerPrompt},
        {types.closeLayers.GetDisplayName(), kText, kLayerPrompt},
        {types.pipeClasses.GetDisplayName(), kPipeClasses, {}},
        {types.labelSwitch.GetDisplayName(), kLabelOptions, {}},
        {types.flyThrough.GetDisplayName(), kFlyThroughPaths, {}},
        {types.flash.GetDisplayName(), kText, kFlashPrompt},
        {types.openProperty.GetDisplayName(), kText, kPropertyPrompt},
    };
}

const ActionParameterType* FindParameterType(const std::vector<ActionParameterType>& types,
                                             std::string_view displayName) {
    for (const ActionParameterType& type : types) {
        if (type.displayName == displayName)
            return &type;
    }
    return nullptr;
}

std::vector<std::string> PipeClassNames() {
    SetSettingsFile(kPluginSettingsFile);
    return SplitText(',', ReadSetting(kPipeClassSection, kPipeClassKey, kDefaultPipeClasses, true));
}

std::string ConfirmedParameter(std::string_view text, std::string_view prompt) {
    std::string parameter = platform::Trim(text);
    if (!prompt.empty() && parameter == prompt)
        parameter.clear();
    return parameter;
}

bool ParameterBreaksActionList(std::string_view parameter) {
    return parameter.find_first_of(";\r\n") != std::string_view::npos;
}

}  // namespace xui
