// Anchor of the game library: the library always has at least one object file, so it
// links even while a subsystem folder is still empty.
namespace vornik {
int gameLibraryAnchor = 0;
}
