#include "app/runner/describe.h"

#include <cctype>
#include <memory>
#include <string>

#include "app/runner/field_path.h"
#include "engine/component.h"

namespace glowplug {
namespace {

std::string defaultText(const FieldInfo& field, const Component& instance) {
  return jsonText(tidyNumbers(field.get(instance)));
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// A table cell holds one line and no column bar.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void describeType(const TypeInfo& type, std::ostream& out) {
  // Defaults come from a fresh instance, the same values a component has before scene data.
  const std::unique_ptr<Component> instance = type.create();
  out << type.name << '\n';
  out << "  fields:\n";
  for (const auto& f : type.fields) {
    out << "    " << f.name << ": " << f.typeName << " = " << defaultText(f, *instance)
        << (f.isPublic ? "" : " (private)")
        << (f.requiredFor.empty() ? "" : " (required: without it " + f.requiredFor + ")") << '\n';
    if (!f.meaning.empty()) out << "      " << f.meaning << '\n';
    if (!f.allowedValues.empty()) out << "      values: " << joined(f.allowedValues) << '\n';
  }
  out << "  operations:" << (type.ops.empty() ? " none" : "") << '\n';
  for (const auto& op : type.ops) {
    out << "    " << op.name << '\n';
    if (!op.description.empty()) out << "      " << op.description << '\n';
  }
}

void describeMarkdown(const Registry& registry, std::ostream& out) {
  out << "# Component types\n\n"
         "Every component type a scene may use, with each field's type, default (a freshly made\n"
         "component's value), meaning and unit, and each operation that `ActionList`s, buttons\n"
         "and scripts can call. Private fields can be printed by scripts but not set by scene\n"
         "data; a required reference is one the scene must set, with what breaks without it.\n\n"
         "This page is generated: the meanings are the comments beside the fields in the\n"
         "component headers. Do not edit it by hand; after changing a component, run\n\n"
         "    build/debug/app/glowplug describe --markdown > docs/components.md\n\n";
  // Headings' anchors are their text in lower case.
  for (const auto& [name, type] : registry.types())
    out << "[" << name << "](#" << lower(name) << ") ";
  out << "\n";
  for (const auto& [name, type] : registry.types()) {
    const std::unique_ptr<Component> instance = type->create();
    out << "\n## " << name << "\n\n";
    out << "| Field | Type | Default | Meaning |\n|---|---|---|---|\n";
    for (const auto& f : type->fields) {
      std::string meaning = f.meaning;
      if (!f.allowedValues.empty()) {
        meaning +=
            (meaning.empty() ? "" : ". ") + std::string("Values: ") + joined(f.allowedValues) + ".";
      }
      if (!f.requiredFor.empty()) {
        meaning += (meaning.empty() ? "" : ". ") + std::string("**Required**: without it ") +
                   f.requiredFor + ".";
      }
      if (!f.isPublic) meaning = "*Private.* " + meaning;
      out << "| `" << f.name << "` | " << cell(f.typeName) << " | `"
          << cell(defaultText(f, *instance)) << "` | " << cell(meaning) << " |\n";
    }
    if (type->ops.empty()) continue;
    out << "\nOperations:\n\n";
    for (const auto& op : type->ops) {
      out << "- `" << op.name << "`" << (op.description.empty() ? "" : ": " + op.description)
          << "\n";
    }
  }
}

}  // namespace glowplug
