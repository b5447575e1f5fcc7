// The editing control grows here; this unit only keeps the library non-empty.
namespace lumora::editor {
int EditorLibraryVersion() { return 1; }
}  // namespace lumora::editor
