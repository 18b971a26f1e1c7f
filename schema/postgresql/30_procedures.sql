-- Report procedures as functions. The ODBC driver calls a row-returning procedure as
-- SELECT * FROM f(...), so those return tables whose column names keep the letter case the
-- report classes read. The two insert procedures return the key of the new row.
--
-- Texts arrive with every single quote doubled, the form the report classes send. They are
-- stored with the quotes single again, so that a text read back and saved once more keeps
-- its quotes as they were.
-- Absent texts read as empty texts.

CREATE FUNCTION usp_getReportPropsFromReportRef(ReportRef integer)
RETURNS TABLE ("ReportName" text, "ReportFileNameOld" text, "ReportFileNameNew" text,
               "ReportStatus" integer, "ASPFileNameNew" text)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(report_name, '')::text,
           coalesce(report_file_name_old, '')::text,
           coalesce(report_file_name_new, '')::text,
           report_status,
           coalesce(asp_file_name_new, '')::text
    FROM report
    WHERE report_ref = ReportRef
$$;

CREATE FUNCTION usp_getReportPageInstsRefFromReportRef(ReportRef integer)
RETURNS TABLE ("ReportPageInstance_Ref" integer)
LANGUAGE sql STABLE AS $$
    SELECT report_page_instance_ref
    FROM report_page_instance
    WHERE report_ref = ReportRef
    ORDER BY page_report_ref, report_page_instance_ref
$$;

CREATE FUNCTION usp_getReportDefParamPropsFromReportRef(ReportRef integer)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "Report_REF" integer, "parameterpassname" text,
               "Parametername" text, "ParameterDefaultValue" text, "ParameterValueType" integer,
               "ParameterOrder" integer, "ParameterPrompt" text)
LANGUAGE sql STABLE AS $$
    SELECT report_parameter_definition_ref,
           report_ref,
           coalesce(parameter_pass_name, '')::text,
           coalesce(parameter_name, '')::text,
           coalesce(parameter_default_value, '')::text,
           parameter_value_type,
           parameter_order,
           coalesce(parameter_prompt, '')::text
    FROM report_parameter_definition
    WHERE report_ref = ReportRef
    ORDER BY coalesce(parameter_order, 0), report_parameter_definition_ref
$$;

CREATE FUNCTION usp_getnextPageInstanceRefFromReportRef(ReportRef integer)
RETURNS TABLE ("maxPageReport_Ref" integer)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(max(page_report_ref), 0)
    FROM report_page_instance
    WHERE report_ref = ReportRef
$$;

-- The report table keeps no user context: ContextUser is accepted and not stored.
CREATE FUNCTION usp_updateReport(ReportRef integer, ReportName text, ReportStatus integer, ContextUser text)
RETURNS void
LANGUAGE sql AS $$
    UPDATE report
    SET report_name = replace(ReportName, '''''', ''''),
        report_status = ReportStatus
    WHERE report_ref = ReportRef
$$;

CREATE FUNCTION usp_getReportPageInstanceFromRptPgInstanceRef(PageInstanceRef integer)
RETURNS TABLE ("Report_REF" integer, "PageName" text, "PageReport_REF" integer, "PageReportStatus" integer)
LANGUAGE sql STABLE AS $$
    SELECT report_ref,
           coalesce(page_name, '')::text,
           page_report_ref,
           page_report_status
    FROM report_page_instance
    WHERE report_page_instance_ref = PageInstanceRef
$$;

CREATE FUNCTION usp_updateReportPageInstance(ReportPageInstanceRef integer, PageName text, PageReportRef integer,
                                             PageReportStatus integer, ContextUser text)
RETURNS void
LANGUAGE sql AS $$
    UPDATE report_page_instance
    SET page_name = replace(PageName, '''''', ''''),
        page_report_ref = PageReportRef,
        page_report_status = PageReportStatus,
        context_user = replace(ContextUser, '''''', '''')
    WHERE report_page_instance_ref = ReportPageInstanceRef
$$;

-- A new page starts active.
CREATE FUNCTION usp_insertNewPageInstance(ReportRef integer, PageName text, PageReportRef integer, ContextUser text)
RETURNS integer
LANGUAGE sql AS $$
    INSERT INTO report_page_instance (report_ref, page_name, page_report_ref, page_report_status, context_user)
    VALUES (ReportRef, replace(PageName, '''''', ''''), PageReportRef, 1, replace(ContextUser, '''''', ''''))
    RETURNING report_page_instance_ref
$$;

CREATE FUNCTION usp_getReportDefRefsFromReportRef(ReportRef integer)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "ParameterName" text, "ParameterDefaultValue" text,
               "ParameterPrompt" text, "ParameterValueType" integer)
LANGUAGE sql STABLE AS $$
    SELECT report_parameter_definition_ref,
           coalesce(parameter_name, '')::text,
           coalesce(parameter_default_value, '')::text,
           coalesce(parameter_prompt, '')::text,
           parameter_value_type
    FROM report_parameter_definition
    WHERE report_ref = ReportRef
    ORDER BY coalesce(parameter_order, 0), report_parameter_definition_ref
$$;

CREATE FUNCTION usp_getReportParameterPropsFromPageInstanceRef(PageInstanceRef integer)
RETURNS TABLE ("ReportParameterDefinition_REF" integer, "rpParameterUserDefined" boolean, "rpParametername" text,
               "rpparametervalue" text, "rpParameterPrompt" text, "rpparameterValueType" integer,
               "reportparameter_REF" integer)
LANGUAGE sql STABLE AS $$
    SELECT x.report_parameter_definition_ref,
           p.parameter_user_defined,
           coalesce(p.parameter_name, '')::text,
           coalesce(p.parameter_value, '')::text,
           coalesce(p.parameter_prompt, '')::text,
           p.parameter_value_type,
           p.report_parameter_ref
    FROM report_page_instance_parameter x
    INNER JOIN report_parameter p ON p.report_parameter_ref = x.report_parameter_ref
    LEFT JOIN report_parameter_definition d ON d.report_parameter_definition_ref = x.report_parameter_definition_ref
    WHERE x.report_page_instance_ref = PageInstanceRef
    ORDER BY coalesce(d.parameter_order, 0), x.report_parameter_definition_ref
$$;

CREATE FUNCTION usp_getReportDefParamPropsFromReportDefRef(ParameterDefinitionRef integer)
RETURNS TABLE ("ParameterName" text, "ParameterPassName" text, "ParameterDefaultValue" text,
               "ParameterValueType" integer, "ParameterOrder" integer, "ParameterPrompt" text)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(parameter_name, '')::text,
           coalesce(parameter_pass_name, '')::text,
           coalesce(parameter_default_value, '')::text,
           parameter_value_type,
           parameter_order,
           coalesce(parameter_prompt, '')::text
    FROM report_parameter_definition
    WHERE report_parameter_definition_ref = ParameterDefinitionRef
$$;

CREATE FUNCTION usp_updateReportParameter(ParameterRef integer, ParameterName text, ParameterValue text,
                                          ParameterPrompt text, ParameterUserDefined boolean,
                                          ParameterValueType integer, ParameterContextRef text)
RETURNS void
LANGUAGE sql AS $$
    UPDATE report_parameter
    SET parameter_name = replace(ParameterName, '''''', ''''),
        parameter_value = replace(ParameterValue, '''''', ''''),
        parameter_prompt = replace(ParameterPrompt, '''''', ''''),
        parameter_user_defined = ParameterUserDefined,
        parameter_value_type = ParameterValueType,
        parameter_context_ref = replace(ParameterContextRef, '''''', '''')
    WHERE report_parameter_ref = ParameterRef
$$;

CREATE FUNCTION usp_insertNewReportParameter(ParameterName text, ParameterValue text, ParameterPrompt text,
                                             ParameterUserDefined boolean, ParameterValueType integer,
                                             ParameterContextRef text)
RETURNS integer
LANGUAGE sql AS $$
    INSERT INTO report_parameter (parameter_name, parameter_value, parameter_prompt, parameter_user_defined,
                                  parameter_value_type, parameter_context_ref)
    VALUES (replace(ParameterName, '''''', ''''),
            replace(ParameterValue, '''''', ''''),
            replace(ParameterPrompt, '''''', ''''),
            ParameterUserDefined,
            ParameterValueType,
            replace(ParameterContextRef, '''''', ''''))
    RETURNING report_parameter_ref
$$;

-- A page keeps one value per parameter definition: the value saved last replaces the one
-- saved before.
CREATE FUNCTION usp_updateXrefReportParamTable(ReportPageInstanceRef integer, ReportParameterDefRef integer,
                                               ReportParameterRef integer, UserContext text)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref,
                                                report_parameter_ref, user_context)
    VALUES (ReportPageInstanceRef, ReportParameterDefRef, ReportParameterRef, replace(UserContext, '''''', ''''))
    ON CONFLICT (report_page_instance_ref, report_parameter_definition_ref)
    DO UPDATE SET report_parameter_ref = EXCLUDED.report_parameter_ref, user_context = EXCLUDED.user_context
$$;
