#pragma once

class Module;

// The one check every command makes before it uses Fieldcheck.dll or
// Docbridge.dll: true when the module is loaded; otherwise the module's
// "not found" refusal is shown (caption "Библиотека не найдена", error icon)
// and the result is false.
bool LoadedOrRefused(const Module &module);
