#pragma once

class ContentStore;
class QMenu;
class QWidget;
struct ImageItem;

// The right-click menu of a photo in the Choose grid: its bucket, favourite
// and tags, each changed through the store. Built afresh for every opening.
QMenu *choosePhotoMenu(const ImageItem &item, ContentStore &store, QWidget *parent);
