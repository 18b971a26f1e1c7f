-- Report procedures for SQL Server sites that lack them. CREATE PROCEDURE must open its
-- batch, so every batch ends with a GO line. A site that keeps procedures of these names
-- already makes the creation fail: its own procedures are never replaced.
--
-- Texts arrive with every single quote doubled, the form the report classes send. They are
-- stored with the quotes single again, so that a text read back and saved once more keeps
-- its quotes as they were.
-- Absent texts read as empty texts.

CREATE PROCEDURE dbo.usp_getReportPropsFromReportRef
    @ReportRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT ISNULL(report_name, '') AS ReportName,
           ISNULL(report_file_name_old, '') AS ReportFileNameOld,
           ISNULL(report_file_name_new, '') AS ReportFileNameNew,
           report_status AS ReportStatus,
           ISNULL(asp_file_name_new, '') AS ASPFileNameNew
    FROM dbo.report
    WHERE report_ref = @ReportRef;
END
GO

CREATE PROCEDURE dbo.usp_getReportPageInstsRefFromReportRef
    @ReportRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT report_page_instance_ref AS ReportPageInstance_Ref
    FROM dbo.report_page_instance
    WHERE report_ref = @ReportRef
    ORDER BY page_report_ref, report_page_instance_ref;
END
GO

CREATE PROCEDURE dbo.usp_getReportDefParamPropsFromReportRef
    @ReportRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT report_parameter_definition_ref AS ReportParameterDefinition_REF,
           report_ref AS Report_REF,
           ISNULL(parameter_pass_name, '') AS parameterpassname,
           ISNULL(parameter_name, '') AS Parametername,
           ISNULL(parameter_default_value, '') AS ParameterDefaultValue,
           parameter_value_type AS ParameterValueType,
           parameter_order AS ParameterOrder,
           ISNULL(parameter_prompt, '') AS ParameterPrompt
    FROM dbo.report_parameter_definition
    WHERE report_ref = @ReportRef
    ORDER BY ISNULL(parameter_order, 0), report_parameter_definition_ref;
END
GO

CREATE PROCEDURE dbo.usp_getnextPageInstanceRefFromReportRef
    @ReportRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT ISNULL(MAX(page_report_ref), 0) AS maxPageReport_Ref
    FROM dbo.report_page_instance
    WHERE report_ref = @ReportRef;
END
GO

-- The report table keeps no user context: @ContextUser is accepted and not stored.
CREATE PROCEDURE dbo.usp_updateReport
    @ReportRef int,
    @ReportName varchar(255),
    @ReportStatus int,
    @ContextUser varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE dbo.report
    SET report_name = REPLACE(@ReportName, '''''', ''''),
        report_status = @ReportStatus
    WHERE report_ref = @ReportRef;
END
GO

CREATE PROCEDURE dbo.usp_getReportPageInstanceFromRptPgInstanceRef
    @PageInstanceRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT report_ref AS Report_REF,
           ISNULL(page_name, '') AS PageName,
           page_report_ref AS PageReport_REF,
           page_report_status AS PageReportStatus
    FROM dbo.report_page_instance
    WHERE report_page_instance_ref = @PageInstanceRef;
END
GO

CREATE PROCEDURE dbo.usp_updateReportPageInstance
    @ReportPageInstanceRef int,
    @PageName varchar(255),
    @PageReportRef int,
    @PageReportStatus int,
    @ContextUser varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE dbo.report_page_instance
    SET page_name = REPLACE(@PageName, '''''', ''''),
        page_report_ref = @PageReportRef,
        page_report_status = @PageReportStatus,
        context_user = REPLACE(@ContextUser, '''''', '''')
    WHERE report_page_instance_ref = @ReportPageInstanceRef;
END
GO

-- A new page starts active. The return value is the key of the new page.
CREATE PROCEDURE dbo.usp_insertNewPageInstance
    @ReportRef int,
    @PageName varchar(255),
    @PageReportRef int,
    @ContextUser varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.report_page_instance (report_ref, page_name, page_report_ref, page_report_status, context_user)
    VALUES (@ReportRef, REPLACE(@PageName, '''''', ''''), @PageReportRef, 1, REPLACE(@ContextUser, '''''', ''''));
    RETURN CAST(SCOPE_IDENTITY() AS int);
END
GO

CREATE PROCEDURE dbo.usp_getReportDefRefsFromReportRef
    @ReportRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT report_parameter_definition_ref AS ReportParameterDefinition_REF,
           ISNULL(parameter_name, '') AS ParameterName,
           ISNULL(parameter_default_value, '') AS ParameterDefaultValue,
           ISNULL(parameter_prompt, '') AS ParameterPrompt,
           parameter_value_type AS ParameterValueType
    FROM dbo.report_parameter_definition
    WHERE report_ref = @ReportRef
    ORDER BY ISNULL(parameter_order, 0), report_parameter_definition_ref;
END
GO

CREATE PROCEDURE dbo.usp_getReportParameterPropsFromPageInstanceRef
    @PageInstanceRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT x.report_parameter_definition_ref AS ReportParameterDefinition_REF,
           p.parameter_user_defined AS rpParameterUserDefined,
           ISNULL(p.parameter_name, '') AS rpParametername,
           ISNULL(p.parameter_value, '') AS rpparametervalue,
           ISNULL(p.parameter_prompt, '') AS rpParameterPrompt,
           p.parameter_value_type AS rpparameterValueType,
           p.report_parameter_ref AS reportparameter_REF
    FROM dbo.report_page_instance_parameter x
    INNER JOIN dbo.report_parameter p ON p.report_parameter_ref = x.report_parameter_ref
    LEFT JOIN dbo.report_parameter_definition d ON d.report_parameter_definition_ref = x.report_parameter_definition_ref
    WHERE x.report_page_instance_ref = @PageInstanceRef
    ORDER BY ISNULL(d.parameter_order, 0), x.report_parameter_definition_ref;
END
GO

CREATE PROCEDURE dbo.usp_getReportDefParamPropsFromReportDefRef
    @ParameterDefinitionRef int
AS
BEGIN
    SET NOCOUNT ON;
    SELECT ISNULL(parameter_name, '') AS ParameterName,
           ISNULL(parameter_pass_name, '') AS ParameterPassName,
           ISNULL(parameter_default_value, '') AS ParameterDefaultValue,
           parameter_value_type AS ParameterValueType,
           parameter_order AS ParameterOrder,
           ISNULL(parameter_prompt, '') AS ParameterPrompt
    FROM dbo.report_parameter_definition
    WHERE report_parameter_definition_ref = @ParameterDefinitionRef;
END
GO

CREATE PROCEDURE dbo.usp_updateReportParameter
    @ParameterRef int,
    @ParameterName varchar(255),
    @ParameterValue varchar(255),
    @ParameterPrompt varchar(255),
    @ParameterUserDefined bit,
    @ParameterValueType int,
    @ParameterContextRef varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE dbo.report_parameter
    SET parameter_name = REPLACE(@ParameterName, '''''', ''''),
        parameter_value = REPLACE(@ParameterValue, '''''', ''''),
        parameter_prompt = REPLACE(@ParameterPrompt, '''''', ''''),
        parameter_user_defined = @ParameterUserDefined,
        parameter_value_type = @ParameterValueType,
        parameter_context_ref = REPLACE(@ParameterContextRef, '''''', '''')
    WHERE report_parameter_ref = @ParameterRef;
END
GO

-- The return value is the key of the new value row.
CREATE PROCEDURE dbo.usp_insertNewReportParameter
    @ParameterName varchar(255),
    @ParameterValue varchar(255),
    @ParameterPrompt varchar(255),
    @ParameterUserDefined bit,
    @ParameterValueType int,
    @ParameterContextRef varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO dbo.report_parameter (parameter_name, parameter_value, parameter_prompt, parameter_user_defined,
                                      parameter_value_type, parameter_context_ref)
    VALUES (REPLACE(@ParameterName, '''''', ''''),
            REPLACE(@ParameterValue, '''''', ''''),
            REPLACE(@ParameterPrompt, '''''', ''''),
            @ParameterUserDefined,
            @ParameterValueType,
            REPLACE(@ParameterContextRef, '''''', ''''));
    RETURN CAST(SCOPE_IDENTITY() AS int);
END
GO

-- A page keeps one value per parameter definition: the value saved last replaces the one
-- saved before.
CREATE PROCEDURE dbo.usp_updateXrefReportParamTable
    @ReportPageInstanceRef int,
    @ReportParameterDefRef int,
    @ReportParameterRef int,
    @UserContext varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    UPDATE dbo.report_page_instance_parameter
    SET report_parameter_ref = @ReportParameterRef,
        user_context = REPLACE(@UserContext, '''''', '''')
    WHERE report_page_instance_ref = @ReportPageInstanceRef
      AND report_parameter_definition_ref = @ReportParameterDefRef;
    IF @@ROWCOUNT = 0
        INSERT INTO dbo.report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref,
                                                        report_parameter_ref, user_context)
        VALUES (@ReportPageInstanceRef, @ReportParameterDefRef, @ReportParameterRef, REPLACE(@UserContext, '''''', ''''));
END
GO
