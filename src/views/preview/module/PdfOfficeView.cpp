#include "PdfOfficeView.h"

#include <QPdfDocument>

PdfOfficeView::PdfOfficeView(QWidget *parent)
    : QPdfView(parent),
      m_document(new QPdfDocument(this))
{
    setDocument(m_document);
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitInView);
    setFrameShape(QFrame::NoFrame);
}

// The document tells the view of its closing: it goes while the view is still whole.
PdfOfficeView::~PdfOfficeView()
{
    setDocument(nullptr);
    delete m_document;
}

bool PdfOfficeView::open(const QString &pdfPath)
{
    if (m_document->load(pdfPath) == QPdfDocument::Error::None)
        return true;
    m_document->close();
    return false;
}

void PdfOfficeView::close()
{
    m_document->close();
}
