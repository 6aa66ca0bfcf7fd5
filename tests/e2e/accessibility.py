"""Reads the browser's widgets from outside its process through AT-SPI.

The accessibility bus runs in the D-Bus session that with_display.sh starts; GTK shows
the address box as a combo box (its list as a menu of items, its line as a text) and
the folder tree as a tree table with one cell per row.
"""

from collections import namedtuple

import pyatspi

from session import wait_for

# One row of the tree: its text as shown, its place in desktop pixels (GTK reports
# OFF_SCREEN for rows outside the visible area), and whether it can be and is expanded.
Row = namedtuple("Row", "index text x y width height expandable expanded")
Box = namedtuple("Box", "x y width height")


OFF_SCREEN = -2147483648


def _box(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return Box(extents.x, extents.y, extents.width, extents.height)


def _find(root, role):
    # Breadth first: the page's own accessible tree can be large.
    return pyatspi.findDescendant(root, lambda node: node.getRoleName() == role, True)


class Widgets:
    """The accessible objects of the browser process `pid`."""

    def __init__(self, pid, timeout=20.0):
        self.pid = pid
        self._tree = self._combo_box = None
        self.app = wait_for(self._application, timeout)
        if not self.app:
            raise AssertionError(f"process {pid} did not appear on the accessibility bus")

    def _application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    def _frames(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def main_frame(self):
        return next(frame for frame in self._frames() if frame.getRoleName() == "frame")

    def title(self):
        return self.main_frame().name

    # The folder tree.

    def tree(self):
        # The controls live as long as the window: looked up once.
        if self._tree is None:
            self._tree = _find(self.main_frame(), "tree table")
        return self._tree

    def tree_box(self):
        """The tree's visible area (empty while the pane is hidden)."""
        tree = self.tree()
        showing = tree.getState().contains(pyatspi.STATE_SHOWING)
        return _box(tree) if showing else Box(0, 0, 0, 0)

    def row_count(self):
        """The number of rows shown: nodes whose parents are all expanded."""
        return self.tree().queryTable().nRows

    def row(self, index, table=None):
        table = table or self.tree().queryTable()
        cell = table.getAccessibleAt(index, 0)
        # The cell holds a picture cell and a text cell.
        text = cell.getChildAtIndex(cell.childCount - 1)
        box = _box(text)
        states = cell.getState()
        return Row(index, text.name, box.x, box.y, box.width, box.height,
                   states.contains(pyatspi.STATE_EXPANDABLE),
                   states.contains(pyatspi.STATE_EXPANDED))

    def rows(self, start=0, stop=None):
        table = self.tree().queryTable()
        stop = table.nRows if stop is None else min(stop, table.nRows)
        return [self.row(index, table) for index in range(start, stop)]

    def parent_index(self, index, table=None):
        """The row of the node's parent, None for a drive."""
        table = table or self.tree().queryTable()
        cell = table.getAccessibleAt(index, 0)
        for relation in cell.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_NODE_CHILD_OF:
                parent = relation.getTarget(0)
                return table.getRowAtIndex(parent.getIndexInParent())
        return None

    def children(self, index):
        """The texts of the rows right below the node in row `index`, while it is
        expanded. Its descendants follow it; the first row that is none ends them."""
        table = self.tree().queryTable()
        texts = []
        for below in range(index + 1, table.nRows):
            parent = self.parent_index(below, table)
            if parent is None or parent < index:
                break
            if parent == index:
                texts.append(self.row(below, table).text)
        return texts

    def middle_row(self):
        """The row in the middle of the tree's visible area, or None."""
        tree = self.tree()
        box = _box(tree)
        cell = tree.queryComponent().getAccessibleAtPoint(
            box.x + box.width // 2, box.y + box.height // 2, pyatspi.DESKTOP_COORDS)
        if cell is None or cell.getRoleName() != "table cell":
            return None
        return tree.queryTable().getRowAtIndex(cell.getIndexInParent())

    def texts(self):
        return [row.text for row in self.rows()]

    def find_row(self, text):
        table = self.tree().queryTable()
        for index in range(table.nRows):
            cell = table.getAccessibleAt(index, 0)
            if cell.getChildAtIndex(cell.childCount - 1).name == text:
                return self.row(index, table)
        return None

    # The address box.

    def _combo(self):
        if self._combo_box is None:
            self._combo_box = _find(self.main_frame(), "combo box")
        return self._combo_box

    def address_text(self):
        line = _find(self._combo(), "text").queryText()
        return line.getText(0, line.characterCount)

    def address_list(self):
        """The entries of the address box's list, in order, as shown."""
        combo = self._combo()
        # GTK shows the list as a menu, or as a table when the theme asks for a list.
        menu = _find(combo, "menu")
        if menu is not None:
            return [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
        table = _find(combo, "table").queryTable()
        return [table.getAccessibleAt(row, 0).name for row in range(table.nRows)]

    def page_address(self):
        document = _find(self.main_frame(), "document web")
        return document.name if document else None

    # Message boxes.

    def message_boxes(self):
        """(title, texts) of every message box the process shows."""
        boxes = []
        for frame in self._frames():
            if frame.getRoleName() not in ("alert", "dialog"):
                continue
            if not frame.getState().contains(pyatspi.STATE_SHOWING):
                continue
            labels = pyatspi.findAllDescendants(frame, lambda node: node.getRoleName() == "label")
            boxes.append((frame.name, [label.name for label in labels]))
        return boxes
