#pragma once
// The overhead widgets' component types for templates.
namespace overhead {

void RegisterComponents();

}  // namespace overhead
