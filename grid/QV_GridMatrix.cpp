// Bulk transfer between the cells and 2-D arrays of VARIANT.
#include <grid/QV_Grid.h>

#include "FlexGrid.h"
#include "QV_GridPrivate.h"

namespace {
SAFEARRAY* arrayOf(const VARIANT& v)
{
    if ((v.vt & VT_ARRAY) == 0) return nullptr;
    return (v.vt & VT_BYREF) ? (v.pparray ? *v.pparray : nullptr) : v.parray;
}

QString fromBstr(BSTR b)
{
    return b ? QString::fromUtf16(reinterpret_cast<const char16_t*>(b), qsizetype(SysStringLen(b))) : QString();
}

BSTR toBstr(const QString& s)
{
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.utf16()), UINT(s.size()));
}

// The text of element (i, j); false when it has no text form (Null, objects).
bool elementText(SAFEARRAY* psa, VARTYPE type, LONG i, LONG j, QString& text)
{
    LONG index[2] = {i, j};
    void* p = nullptr;
    if (FAILED(SafeArrayPtrOfIndex(psa, index, &p)) || !p) return false;
    if (type == VT_BSTR) {
        text = fromBstr(*static_cast<BSTR*>(p));
        return true;
    }
    const VARIANT* element = static_cast<const VARIANT*>(p);
    if (element->vt == VT_BSTR) {
        text = fromBstr(element->bstrVal);
        return true;
    }
    if (element->vt == VT_EMPTY) {
        text.clear();
        return true;
    }
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, element, 0, VT_BSTR))) return false;
    text = fromBstr(converted.bstrVal);
    VariantClear(&converted);
    return true;
}
}  // namespace

bool QV_Grid::setmatrix(const VARIANT& txtmatrix, const QVariant& startrow, const QVariant& startcol)
{
    SAFEARRAY* psa = arrayOf(txtmatrix);
    VARTYPE type = VT_EMPTY;
    LONG lb1 = 0, lb2 = 0, nr = 0, nc = 0;
    // The array is read from index 0 in both dimensions: refuse one that
    // cannot be, before anything changes.
    if (!psa || SafeArrayGetDim(psa) != 2 || FAILED(SafeArrayGetVartype(psa, &type)) ||
        (type != VT_VARIANT && type != VT_BSTR) || FAILED(SafeArrayGetLBound(psa, 1, &lb1)) ||
        FAILED(SafeArrayGetLBound(psa, 2, &lb2)) || FAILED(SafeArrayGetUBound(psa, 1, &nr)) ||
        FAILED(SafeArrayGetUBound(psa, 2, &nc)) || lb1 > 0 || lb2 > 0 || nr < 0 || nc < 0)
        return false;
    const int row0 = startrow.isValid() ? startrow.toInt() : 0;
    const int col0 = startcol.isValid() ? startcol.toInt() : 0;
    if (row0 < 0 || col0 < 0) return false;
    try {
        d->commitEditors();  // an open editor must not later overwrite the new text
        if (row0 + nr + 1 > Rows()) Rows(row0 + nr + 1);
        if (col0 + nc + 1 > Cols()) Cols(col0 + nc + 1);
        FlexGrid* g = d->MSFlexGrid1;
        FlexGrid::Batch batch(*g);
        QString text;
        for (LONG i = 0; i <= nr; ++i)
            for (LONG j = 0; j <= nc; ++j) {
                if (!elementText(psa, type, i, j, text)) return false;
                g->TextMatrix(row0 + i, col0 + j, text);
            }
    } catch (const GridError&) {
        return false;
    }
    return true;
}

VARIANT QV_Grid::returnmatrix(const QVariant& startrow, const QVariant& endrow, const QVariant& startcol,
                              const QVariant& endcol)
{
    FlexGrid* g = d->MSFlexGrid1;
    const int row0 = startrow.isValid() ? startrow.toInt() : 0;
    const int row1 = endrow.isValid() ? endrow.toInt() : g->Rows() - 1;
    const int col0 = startcol.isValid() ? startcol.toInt() : 0;
    const int col1 = endcol.isValid() ? endcol.toInt() : g->Cols() - 1;
    VARIANT result;
    VariantInit(&result);
    if (row1 < row0 || col1 < col0) return result;  // no array can be dimensioned
    SAFEARRAYBOUND bounds[2] = {{ULONG(row1 - row0 + 1), 0}, {ULONG(col1 - col0 + 1), 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!psa) return result;
    for (int i = 0; i <= row1 - row0; ++i)
        for (int j = 0; j <= col1 - col0; ++j) {
            const int r = row0 + i, c = col0 + j;
            const bool inside = r >= 0 && r < g->Rows() && c >= 0 && c < g->Cols();
            LONG index[2] = {i, j};
            void* p = nullptr;
            if (FAILED(SafeArrayPtrOfIndex(psa, index, &p)) || !p) continue;
            auto* element = static_cast<VARIANT*>(p);
            element->vt = VT_BSTR;
            element->bstrVal = toBstr(inside ? g->cellAt(r, c).text : QString());
        }
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = psa;
    return result;
}
