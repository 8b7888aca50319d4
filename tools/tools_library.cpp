// Anchor of the tools library, so that it links while a tool folder is still empty.
namespace vornik {
int toolsLibraryAnchor = 0;
}
