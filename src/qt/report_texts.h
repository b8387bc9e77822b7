/*
 * Chinese captions, labels, file filters and error texts for the report preview and its page
 * set-up dialog, held as compile-time C strings. The first block serves the preview window and its
 * toolbar, and the second serves the page set-up dialog.
 */
#pragma once
// The words of the report preview and its page set-up: the backend's own chrome, as the
// message boxes' button captions are. No message of the module lives here.

namespace zid::report_texts {

inline constexpr const char* kPreviewCaption = "打印预览";
inline constexpr const char* kPrint = "打印";
inline constexpr const char* kNoPrinter = "未安装打印机";
inline constexpr const char* kPrintFailed = "打印失败。";
inline constexpr const char* kPageSetup = "页面设置";
inline constexpr const char* kZoomIn = "放大";
inline constexpr const char* kZoomOut = "缩小";
inline constexpr const char* kFitWidth = "页宽";
inline constexpr const char* kFitPage = "整页";
inline constexpr const char* kFirstPage = "首页";
inline constexpr const char* kPreviousPage = "上一页";
inline constexpr const char* kNextPage = "下一页";
inline constexpr const char* kLastPage = "末页";
// %1 and %2 are QString::arg-style slots that two numbers fill.
inline constexpr const char* kPageOfPages = "第 %1 页/共 %2 页";
inline constexpr const char* kSavePdf = "存为PDF";
inline constexpr const char* kSaveXlsx = "存为Excel";
inline constexpr const char* kClose = "退出";
// Each filter is a caption, then a bar, then the glob pattern that files are matched against.
inline constexpr const char* kPdfFilter = "PDF 文件 [*.pdf]|*.pdf";
inline constexpr const char* kXlsxFilter = "Excel 工作簿 [*.xlsx]|*.xlsx";
// A bare name with no extension.
inline constexpr const char* kDefaultFileName = "报表";
// Ends in a full-width colon, so the text that follows it, such as a path, reads on from it.
inline constexpr const char* kCannotSave = "无法保存文件：";
inline constexpr const char* kErrorCaption = "错误";

// Holds the same text as kPageSetup, but as a separate constant, so changing one leaves the other
// as it is.
inline constexpr const char* kPageSetupCaption = "页面设置";
inline constexpr const char* kPaper = "纸张";
// The two slots take the custom paper's two sizes in millimetres.
inline constexpr const char* kCustomPaper = "自定义 %1 × %2 毫米";
inline constexpr const char* kOrientation = "方向";
inline constexpr const char* kPortrait = "纵向";
inline constexpr const char* kLandscape = "横向";
inline constexpr const char* kMargins = "页边距（毫米）";
inline constexpr const char* kMarginTop = "上";
inline constexpr const char* kMarginBottom = "下";
inline constexpr const char* kMarginLeft = "左";
inline constexpr const char* kMarginRight = "右";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";

}  // namespace zid::report_texts
