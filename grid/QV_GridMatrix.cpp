// Bulk transfer between the cells and 2-D arrays of VARIANT.
#include <grid/QV_Grid.h>

#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "QV_GridPrivate.h"

#include <cmath>
#include <optional>

namespace {
// An optional index argument as a whole number: fallback when it is missing,
// nothing when it is not a number or lies outside what a grid index can be.
std::optional<int64_t> indexArgument(const QVariant& v, int64_t fallback)
{
    if (!v.isValid()) return fallback;
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok || !std::isfinite(x) || std::fabs(x) > 4e9) return std::nullopt;
    return int64_t(std::nearbyint(x));
}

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
    const std::optional<int64_t> row0 = indexArgument(startrow, 0), col0 = indexArgument(startcol, 0);
    if (!row0 || !col0 || *row0 < 0 || *col0 < 0) return false;
    // The grid the array needs, in 64 bits: a shape the grid cannot hold is
    // refused before anything changes.
    const int64_t needRows = *row0 + nr + 1, needCols = *col0 + nc + 1;
    if (!shapeAllowed(std::max<int64_t>(needRows, Rows()), std::max<int64_t>(needCols, Cols()))) return false;
    try {
        d->commitEditors();  // an open editor must not later overwrite the new text
        if (needRows > Rows()) Rows(int(needRows));
        if (needCols > Cols()) Cols(int(needCols));
        FlexGrid* g = d->MSFlexGrid1;
        FlexGrid::Batch batch(*g);
        QString text;
        for (LONG i = 0; i <= nr; ++i)
            for (LONG j = 0; j <= nc; ++j) {
                if (!elementText(psa, type, i, j, text)) return false;
                g->TextMatrix(int(*row0 + i), int(*col0 + j), text);
            }
    } catch (const GridError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;  // an element's text too large to hold
    }
    return true;
}

VARIANT QV_Grid::returnmatrix(const QVariant& startrow, const QVariant& endrow, const QVariant& startcol,
                              const QVariant& endcol)
{
    FlexGrid* g = d->MSFlexGrid1;
    const std::optional<int64_t> row0 = indexArgument(startrow, 0), row1 = indexArgument(endrow, g->Rows() - 1);
    const std::optional<int64_t> col0 = indexArgument(startcol, 0), col1 = indexArgument(endcol, g->Cols() - 1);
    VARIANT result;
    VariantInit(&result);
    if (!row0 || !row1 || !col0 || !col1) return result;
    // No array can be dimensioned for an empty or reversed range, nor one
    // larger than any grid could fill.
    const int64_t nRows = *row1 - *row0 + 1, nCols = *col1 - *col0 + 1;
    if (nRows < 1 || nCols < 1 || !shapeAllowed(nRows, nCols)) return result;
    SAFEARRAYBOUND bounds[2] = {{ULONG(nRows), 0}, {ULONG(nCols), 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!psa) return result;
    for (int64_t i = 0; i < nRows; ++i)
        for (int64_t j = 0; j < nCols; ++j) {
            const int64_t r = *row0 + i, c = *col0 + j;
            const bool inside = r >= 0 && r < g->Rows() && c >= 0 && c < g->Cols();
            LONG index[2] = {LONG(i), LONG(j)};
            void* p = nullptr;
            if (FAILED(SafeArrayPtrOfIndex(psa, index, &p)) || !p) continue;
            auto* element = static_cast<VARIANT*>(p);
            element->vt = VT_BSTR;
            element->bstrVal = toBstr(inside ? g->cellAt(int(r), int(c)).text : QString());
        }
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = psa;
    return result;
}
