#pragma once

// Registers the root package's classes by name; called where the program
// starts, after the engine's classes.
void registerRootClasses();
