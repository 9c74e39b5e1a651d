#pragma once

// Every window and command id of the program, named after its role.
// The numbers are fixed: menus, tests and the event tables rely on them.
enum KzvId
{
    // Main window menu commands
    ID_Exit = 5999,
    ID_FindHistory = 6000,
    ID_Undo = 6001,
    ID_FastDelete = 6002,
    ID_CopyLabel = 6003,
    ID_SaveAs = 6004,
    ID_Save = 6005,
    ID_Load = 6006,
    ID_New = 6007,
    ID_Redo = 6008,
    ID_ExportSkos = 6019,
    ID_ExportMarc = 6021,
    ID_Import = 6022,
    ID_MergeWithFile = 6020,

    // Czech tree context menu
    ID_DeleteItem = 6009,
    ID_NewChild = 6010,
    ID_NewSibling = 6011,
    ID_NewMenu = 6012,
    ID_Sort = 6013,
    ID_ExpandAll = 6014,
    ID_TextExport = 6015,
    ID_CompleteAlso = 6016,
    ID_DeleteAlsoAll = 6017,
    ID_DeleteAlsoMenu = 6018,
    ID_DeleteAlsoLinkBase = 6062,   // entry k (from 0) has id base + 1 + k
    ID_DeleteAlsoLinkFirst = 6063,
    ID_DeleteAlsoLinkMenuLast = 6126, // the menu offers at most 64 lines
    ID_DeleteAlsoLinkLast = 6127,

    // Main window children
    ID_CzTree = 6128,
    ID_EnTree = 6129,
    ID_CzSeePanel = 6131,
    ID_CzAlsoPanel = 6132,
    ID_EnSeePanel = 6133,
    ID_EnAlsoPanel = 6134,
    ID_FoundListBox = 6135,
    ID_OuterSplitter = 6137,
    ID_CzSplitter = 6138,
    ID_EnSplitter = 6139,
    ID_CzPanelSplitter = 6140,
    ID_EnPanelSplitter = 6141,
    ID_ResultsFrame = 6142,

    // Search window controls
    ID_FindButton = 6143,
    ID_CloseButton = 6144,
    ID_SearchText = 6145,
    ID_SearchLabelsCheck = 6146,
    ID_SearchSeeCheck = 6147,
    ID_SearchAlsoCheck = 6148,
    ID_SubtreeOnlyCheck = 6149,
    ID_ExportListButton = 6150,
    ID_ListModeChoice = 6151,
    ID_LanguageChoice = 6152,
    ID_Notebook = 6162,
    ID_SearchPage = 6163,
    ID_ClearListButton = 6164,
    ID_HistoryListBox = 6165,
    ID_HistoryPage = 6166,

    // Export dialog
    ID_ExportCzLabel = 6153,
    ID_ExportCzSee = 6154,
    ID_ExportCzAlso = 6155,
    ID_ExportEnLabel = 6156,
    ID_ExportEnSee = 6157,
    ID_ExportEnAlso = 6158,
    ID_ExportDialog = 6160,
    ID_ExportDepth = 6161,
};

// The list modes of the search window, in the order of its choice control.
enum ListMode
{
    ListMode_Replace,
    ListMode_Add,
    ListMode_Narrow,
    ListMode_Duplicates,
    ListMode_Inconsistencies,
    ListMode_CompareWithFile,
};
