-- Report procedures. A body holds its statements separated by semicolons and names the
-- parameters of the call as :Name. The rows of the last statement are the rows of the
-- procedure, and its first value the return value.
--
-- Texts arrive with every single quote doubled, the form the report classes send. They are
-- stored with the quotes single again, so that a text read back and saved once more keeps
-- its quotes as they were.
-- Absent texts read as empty texts.

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportPropsFromReportRef', '
SELECT coalesce(report_name, '''') AS ReportName,
       coalesce(report_file_name_old, '''') AS ReportFileNameOld,
       coalesce(report_file_name_new, '''') AS ReportFileNameNew,
       report_status AS ReportStatus,
       coalesce(asp_file_name_new, '''') AS ASPFileNameNew
FROM report
WHERE report_ref = :ReportRef');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportPageInstsRefFromReportRef', '
SELECT report_page_instance_ref AS ReportPageInstance_Ref
FROM report_page_instance
WHERE report_ref = :ReportRef
ORDER BY page_report_ref, report_page_instance_ref');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportDefParamPropsFromReportRef', '
SELECT report_parameter_definition_ref AS ReportParameterDefinition_REF,
       report_ref AS Report_REF,
       coalesce(parameter_pass_name, '''') AS parameterpassname,
       coalesce(parameter_name, '''') AS Parametername,
       coalesce(parameter_default_value, '''') AS ParameterDefaultValue,
       parameter_value_type AS ParameterValueType,
       parameter_order AS ParameterOrder,
       coalesce(parameter_prompt, '''') AS ParameterPrompt
FROM report_parameter_definition
WHERE report_ref = :ReportRef
ORDER BY coalesce(parameter_order, 0), report_parameter_definition_ref');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getnextPageInstanceRefFromReportRef', '
SELECT coalesce(max(page_report_ref), 0) AS maxPageReport_Ref
FROM report_page_instance
WHERE report_ref = :ReportRef');

-- The report table keeps no user context: ContextUser is accepted and not stored.
INSERT INTO orvane_procedure (name, body) VALUES ('usp_updateReport', '
UPDATE report
SET report_name = replace(:ReportName, char(39) || char(39), char(39)),
    report_status = :ReportStatus
WHERE report_ref = :ReportRef');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportPageInstanceFromRptPgInstanceRef', '
SELECT report_ref AS Report_REF,
       coalesce(page_name, '''') AS PageName,
       page_report_ref AS PageReport_REF,
       page_report_status AS PageReportStatus
FROM report_page_instance
WHERE report_page_instance_ref = :PageInstanceRef');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_updateReportPageInstance', '
UPDATE report_page_instance
SET page_name = replace(:PageName, char(39) || char(39), char(39)),
    page_report_ref = :PageReportRef,
    page_report_status = :PageReportStatus,
    context_user = replace(:ContextUser, char(39) || char(39), char(39))
WHERE report_page_instance_ref = :ReportPageInstanceRef');

-- A new page starts active.
INSERT INTO orvane_procedure (name, body) VALUES ('usp_insertNewPageInstance', '
INSERT INTO report_page_instance (report_ref, page_name, page_report_ref, page_report_status, context_user)
VALUES (:ReportRef,
        replace(:PageName, char(39) || char(39), char(39)),
        :PageReportRef,
        1,
        replace(:ContextUser, char(39) || char(39), char(39)));
SELECT last_insert_rowid()');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportDefRefsFromReportRef', '
SELECT report_parameter_definition_ref AS ReportParameterDefinition_REF,
       coalesce(parameter_name, '''') AS ParameterName,
       coalesce(parameter_default_value, '''') AS ParameterDefaultValue,
       coalesce(parameter_prompt, '''') AS ParameterPrompt,
       parameter_value_type AS ParameterValueType
FROM report_parameter_definition
WHERE report_ref = :ReportRef
ORDER BY coalesce(parameter_order, 0), report_parameter_definition_ref');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportParameterPropsFromPageInstanceRef', '
SELECT x.report_parameter_definition_ref AS ReportParameterDefinition_REF,
       p.parameter_user_defined AS rpParameterUserDefined,
       coalesce(p.parameter_name, '''') AS rpParametername,
       coalesce(p.parameter_value, '''') AS rpparametervalue,
       coalesce(p.parameter_prompt, '''') AS rpParameterPrompt,
       p.parameter_value_type AS rpparameterValueType,
       p.report_parameter_ref AS reportparameter_REF
FROM report_page_instance_parameter x
INNER JOIN report_parameter p ON p.report_parameter_ref = x.report_parameter_ref
LEFT JOIN report_parameter_definition d ON d.report_parameter_definition_ref = x.report_parameter_definition_ref
WHERE x.report_page_instance_ref = :PageInstanceRef
ORDER BY coalesce(d.parameter_order, 0), x.report_parameter_definition_ref');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_getReportDefParamPropsFromReportDefRef', '
SELECT coalesce(parameter_name, '''') AS ParameterName,
       coalesce(parameter_pass_name, '''') AS ParameterPassName,
       coalesce(parameter_default_value, '''') AS ParameterDefaultValue,
       parameter_value_type AS ParameterValueType,
       parameter_order AS ParameterOrder,
       coalesce(parameter_prompt, '''') AS ParameterPrompt
FROM report_parameter_definition
WHERE report_parameter_definition_ref = :ParameterDefinitionRef');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_updateReportParameter', '
UPDATE report_parameter
SET parameter_name = replace(:ParameterName, char(39) || char(39), char(39)),
    parameter_value = replace(:ParameterValue, char(39) || char(39), char(39)),
    parameter_prompt = replace(:ParameterPrompt, char(39) || char(39), char(39)),
    parameter_user_defined = :ParameterUserDefined,
    parameter_value_type = :ParameterValueType,
    parameter_context_ref = replace(:ParameterContextRef, char(39) || char(39), char(39))
WHERE report_parameter_ref = :ParameterRef');

INSERT INTO orvane_procedure (name, body) VALUES ('usp_insertNewReportParameter', '
INSERT INTO report_parameter (parameter_name, parameter_value, parameter_prompt, parameter_user_defined,
                              parameter_value_type, parameter_context_ref)
VALUES (replace(:ParameterName, char(39) || char(39), char(39)),
        replace(:ParameterValue, char(39) || char(39), char(39)),
        replace(:ParameterPrompt, char(39) || char(39), char(39)),
        :ParameterUserDefined,
        :ParameterValueType,
        replace(:ParameterContextRef, char(39) || char(39), char(39)));
SELECT last_insert_rowid()');

-- A page keeps one value per parameter definition: the value saved last replaces the one
-- saved before.
INSERT INTO orvane_procedure (name, body) VALUES ('usp_updateXrefReportParamTable', '
INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref,
                                            report_parameter_ref, user_context)
VALUES (:ReportPageInstanceRef,
        :ReportParameterDefRef,
        :ReportParameterRef,
        replace(:UserContext, char(39) || char(39), char(39)))
ON CONFLICT (report_page_instance_ref, report_parameter_definition_ref)
DO UPDATE SET report_parameter_ref = excluded.report_parameter_ref, user_context = excluded.user_context');
