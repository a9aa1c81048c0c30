#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the action parameter dialog offers for each built-in type that takes parameters, and the
// rules a confirmed parameter must pass. No Qt here: the dialog shows what these say.
namespace xui {

// The middle of the parameter dialog for a type.
enum class ParameterForm {
    kText,             // a free-text field with a prompt
    kPipeClasses,      // a list of the pipe classes of the settings
    kFlyThroughPaths,  // a list of the host's fly-through paths
    kLabelOptions,     // two option buttons, one per label kind
};

// The scene's names a text form offers, when the host tells them (code::kSceneNames).
enum class SceneNameKind {
    kNone,       // none: a free text
    kViewpoint,  // one viewpoint name
    kLayers,     // layer names, several joined by ","
};

// One type the dialog knows: its display name, its form and, for a text form, its prompt, what
// an OK with no text says is missing, and the scene's names it offers.
struct ActionParameterType {
    std::string displayName;
    ParameterForm form = ParameterForm::kText;
    std::string prompt;
    std::string missing;
    SceneNameKind names = SceneNameKind::kNone;
};

// The built-in types that take parameters, in the order the dialog searches them.
std::vector<ActionParameterType> BuiltInParameterTypes();
// The first entry whose display name equals `displayName` exactly; null when there is none.
const ActionParameterType* FindParameterType(const std::vector<ActionParameterType>& types,
                                             std::string_view displayName);

// The settings of the pipe classes ("..\Data\ZKV3DAppXUI.ini", section "PipeClass").
inline constexpr const char* kPipeClassSection = "PipeClass";
inline constexpr const char* kPipeClassKey = "Class";
inline constexpr const char* kDefaultPipeClasses =
    "雨水,给水,污水,燃气,热力,电力,电信,电视,动力,管廊";
// The pipe classes of the settings, split at ","; a missing key is written with its default.
std::vector<std::string> PipeClassNames();

// The parameter a confirmed text stands for: without blanks at both ends, and empty when it is
// the type's prompt left as it was shown.
std::string ConfirmedParameter(std::string_view text, std::string_view prompt);
// The names of a confirmed parameter the scene does not have: the whole parameter for a viewpoint,
// each piece between "," that is not one of `known` for layers (blanks around a piece do not
// count); empty when every name is known, for kNone, and for an empty parameter.
std::vector<std::string> UnknownSceneNames(SceneNameKind kind, std::string_view parameter,
                                           const std::vector<std::string>& known);
// The question asked before names the scene does not have are used: "场景中没有视点"NAME",仍然
// 使用?" for a viewpoint, "场景中没有图层"A,B",仍然使用?" for layers (the unknown ones joined).
std::string UnknownSceneNamesQuestion(SceneNameKind kind, const std::vector<std::string>& names);

// True when a parameter cannot be stored in an action list: action lists are joined and split at
// ";" with no escaping, and menu files keep one action list per line.
bool ParameterBreaksActionList(std::string_view parameter);

}  // namespace xui
