// Operations named by their member function rather than by a string.
#pragma once

#include <type_traits>

namespace glowplug {

// Names an operation by its member function, so code that schedules or cancels a call of it
// writes the function (a misspelt one does not compile) rather than its name as a string. Each
// distinct member function has its own key; registration stores it beside the name.
template <auto Op>
struct OpKeyOf {
  static constexpr char key = 0;
};
template <auto Op>
constexpr const void* opKey() {
  static_assert(std::is_member_function_pointer_v<decltype(Op)>);
  return &OpKeyOf<Op>::key;
}

}  // namespace glowplug
