#pragma once
// Types shared by the grid control and its hosts: the enumerations of the
// control's type library, colour values and the control's COM identity.
#include <com/com.h>
#include <cstdint>

// A colour as 0x00BBGGRR, or 0x800000nn for system colour nn.
using OLE_COLOR = uint32_t;

enum BrisaColType : int32_t { eTextbox = 0, eCheckbox = 1, eCombobox = 2 };

enum BrisaGridLines : int32_t { GridNone = 0, GridFlat = 1, GridInset = 2, GridRaised = 3 };

enum BrisaScrollBar : int32_t {
    ScrollBarNone = 0,
    ScrollBarHorizontal = 1,
    ScrollBarVertical = 2,
    ScrollBarBoth = 3,
};

enum BrisaSort : int32_t {
    SortNone = 0,
    SortGenericAscending = 1,
    SortGenericDescending = 2,
    SortNumericAscending = 3,
    SortNumericDescending = 4,
    SortStringNoCaseAsending = 5,
    SortNoCaseDescending = 6,
    SortStringAscending = 7,
    SortStringDescending = 8,
};

// COM identity of the control, kept for hosts that look it up by identifier.
inline constexpr GUID LIBID_QV_CellGrid = {
    0x6D990B33, 0x24A4, 0x41E9, {0x8B, 0x68, 0x86, 0x15, 0x9D, 0xCD, 0xBC, 0x81}};
inline constexpr GUID CLSID_QV_Grid = {
    0xE9E9E7E0, 0x179A, 0x40B7, {0x86, 0xC3, 0x1B, 0xE7, 0x9E, 0xE7, 0xE3, 0x5D}};
inline constexpr GUID IID__QV_Grid = {
    0xCFC759AE, 0xB69D, 0x4952, {0x83, 0x47, 0xD8, 0x9B, 0x50, 0xB6, 0xA3, 0xB1}};
inline constexpr GUID DIID___QV_Grid = {
    0x9734B244, 0x681D, 0x41D1, {0x95, 0x9D, 0x81, 0xB3, 0xFC, 0x59, 0x59, 0x13}};
inline constexpr const char* ProgID_QV_Grid = "QV_CellGrid.QV_Grid";
